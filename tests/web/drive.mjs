// Drives Korbalind's page in Debian's Chromium with real key presses, taps
// and clicks, and writes down what it saw, for the end-to-end tests to check.
//
//   node drive.mjs '<script as JSON>'
//
// The script: { page, query, width, height, deviceScale, touch, noFrames, out, steps }
// (noFrames: the display never gives the page a frame, so that only what
// it draws while it loads is seen), with steps, in order, each one of
//   {key: "ArrowRight"}       a key pressed on the keyboard (Playwright's names)
//   {key: "ArrowUp", times: 80}  the same, pressed that many times
//   {fill: "#class-code", text: "4821"}  a field of the page typed into
//   {type: "esz"}             keys pressed one after the other
//   {tap: "r"}                the touch row's button for a key (needs touch)
//   {tapId: "hide-keys"}      a button of the page, by its id, tapped (needs touch)
//   {clickId: "fullscreen"}   the same clicked with the mouse
//   {click: [x, y]}           a mouse click at CSS pixels of the page
//   {touch: [x, y]}           a tap of a finger there (needs touch)
//   {wait: 300}               milliseconds
//   {settle: true}            until the ticks have drawn what the keys asked for
//   {snap: "name"}            the canvas's pixels as out/name.png
//   {resize: [w, h]}          the browser window's new size
//   {read: "#notice", as: "notice"}     an element's text, whether it shows, its
//                             box in CSS pixels (left, top, right, bottom) and
//                             its font's size in CSS pixels
//   {screenshot: "name"}      the whole page as the user sees it, as out/name.png
//   {clickOn: "#notice a"}    an element of the page clicked, by a selector
//   {clipboard: "as"}         what the clipboard holds, read as text
//   {close: true}             the tab closed, as a user closes it (the last step)
//   {reload: true}            the page reloaded, as a user reloads it, until it draws again
//   {watch: "#recording", as: "sign"}  from now on, the page's clock at each
//                             moment the element is shown or hidden
//   {watched: "sign"}         those moments, as "shown 1234.5 hidden 6789.0"
//   {busy: 1500, pressing: "a"}  the page's thread held for that many
//                             milliseconds, as a busy machine holds it (no
//                             frame of the display meanwhile), and the key
//                             pressed a moment into it: the page takes it
//                             as soon as it is free
//   {label: "label"}          the canvas's text alternative
//   {axe: "name"}             axe-core (npm) run on the page for WCAG 2.2 A and
//                             AA: each violation's rule, impact and elements,
//                             as JSON text under reads[name]
//   {aria: "#said", as: "name"}  the element's part of the accessibility tree,
//                             as Playwright's snapshot writes it (YAML)
//   {heard: "name"}           what the page played since it opened (with
//                             listen: true in the script): each tone's pitch,
//                             each tick's and chime's length in seconds and
//                             pitch from its zero crossings, as JSON
//   {axTree: "name"}          Chromium's accessibility tree through the DevTools
//                             protocol: "role: name" of each node not ignored,
//                             a line each, under reads[name]
// Downloads go to out/ under their own names.  out/results.json holds what
// was read, the canvas's size at each snap, and what the page wrote to its
// console.
import { chromium } from 'playwright-core';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { createRequire } from 'node:module';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const script = JSON.parse(process.argv[2]);
mkdirSync(script.out, { recursive: true });
const results = { reads: {}, snaps: {}, console: [], downloads: [] };

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--allow-file-access-from-files'],
});
try {
  const context = await browser.newContext({
    viewport: { width: script.width || 1024, height: script.height || 768 },
    deviceScaleFactor: script.deviceScale || 1,
    hasTouch: !!script.touch,
    isMobile: !!script.touch,
    acceptDownloads: true,
  });
  await context.grantPermissions(['clipboard-read', 'clipboard-write']);
  const page = await context.newPage();
  page.on('console', (message) => results.console.push(message.text()));
  // A page that asks before it is left (a recording running): the user
  // leaves, after a moment.
  page.on('dialog', async (dialog) => {
    results.dialogs = (results.dialogs || 0) + 1;
    await new Promise((done) => setTimeout(done, 1000));
    await dialog.accept().catch(() => {});
  });
  page.on('pageerror', (error) => results.console.push('page error: ' + error.message));
  const saved = [];
  page.on('download', (download) => {
    const name = download.suggestedFilename();
    results.downloads.push(name);
    saved.push(download.saveAs(join(script.out, name)));
  });

  if (script.listen) await context.addInitScript(() => { window.korbalindHeard = []; });
  if (script.noFrames) await context.addInitScript(() => { window.requestAnimationFrame = () => 0; });
  await page.goto(script.page + (script.query || ''));
  // The first picture: the canvas is drawn once the program's loop runs.
  await page.waitForFunction(() => document.getElementById('korbalind').width > 0, undefined,
                             { polling: script.noFrames ? 100 : 'raf' });
  await page.waitForTimeout(script.startWait ?? 500);
  for (const step of script.steps) await run(page, step);
  await Promise.all(saved);
} finally {
  await browser.close();
}
writeFileSync(join(script.out, 'results.json'), JSON.stringify(results, null, 1));

async function run(page, step) {
  if (step.key !== undefined) {
    for (let i = 0; i < (step.times || 1); ++i) await page.keyboard.press(step.key);
    return;
  }
  if (step.fill !== undefined) return page.fill(step.fill, step.text);
  if (step.type !== undefined) {
    for (const key of step.type) await page.keyboard.press(key);
    return;
  }
  if (step.tap !== undefined) return page.tap(`#keys button[data-key="${step.tap}"]`);
  if (step.tapId !== undefined) return page.tap('#' + step.tapId);
  if (step.clickId !== undefined) return page.click('#' + step.clickId);
  if (step.click !== undefined) return page.mouse.click(step.click[0], step.click[1]);
  if (step.touch !== undefined) return page.touchscreen.tap(step.touch[0], step.touch[1]);
  if (step.wait !== undefined) return page.waitForTimeout(step.wait);
  if (step.settle) {
    // A few frames of the display: every key waiting has had its tick.
    for (let i = 0; i < 6; ++i) await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
    return page.waitForTimeout(100);
  }
  if (step.snap !== undefined) {
    const shot = await page.evaluate(() => {
      const canvas = document.getElementById('korbalind');
      return { png: canvas.toDataURL('image/png'), width: canvas.width, height: canvas.height };
    });
    writeFileSync(join(script.out, step.snap + '.png'), Buffer.from(shot.png.split(',')[1], 'base64'));
    results.snaps[step.snap] = [shot.width, shot.height];
    return;
  }
  if (step.clickOn !== undefined) return page.click(step.clickOn);
  if (step.watch !== undefined) {
    return page.evaluate(({ selector, as }) => {
      const element = document.querySelector(selector);
      const moments = (window.korbalindWatched ??= {})[as] = [];
      let shown = element.checkVisibility();
      new MutationObserver(() => {
        if (element.checkVisibility() === shown) return;
        shown = !shown;
        moments.push((shown ? 'shown ' : 'hidden ') + performance.now());
      }).observe(element, { attributes: true });
    }, { selector: step.watch, as: step.as });
  }
  if (step.watched !== undefined) {
    const moments = await page.evaluate((as) => window.korbalindWatched[as].join(' '), step.watched);
    results.reads[step.watched] = { text: moments, shown: true };
    return;
  }
  if (step.busy !== undefined) {
    const held = page.evaluate((milliseconds) => {
      const until = performance.now() + milliseconds;
      while (performance.now() < until) { /* held, as by a busy machine */ }
    }, step.busy);
    await new Promise((done) => setTimeout(done, Math.min(300, step.busy / 2)));
    await Promise.all([held, page.keyboard.press(step.pressing)]);
    return;
  }
  if (step.clipboard !== undefined) {
    results.reads[step.clipboard] = { text: await page.evaluate(() => navigator.clipboard.readText()), shown: true };
    return;
  }
  if (step.close) {
    const closed = new Promise((done) => page.once('close', done));
    await page.close({ runBeforeUnload: true });
    await closed;  // after the question it may ask, answered by leaving
    return new Promise((done) => setTimeout(done, 1000));  // the downloads it started
  }
  if (step.reload) {
    await page.reload();
    await page.waitForFunction(() => document.getElementById('korbalind').width > 0, undefined, { polling: 'raf' });
    return page.waitForTimeout(500);
  }
  if (step.screenshot !== undefined) return page.screenshot({ path: join(script.out, step.screenshot + '.png') });
  if (step.resize !== undefined) return page.setViewportSize({ width: step.resize[0], height: step.resize[1] });
  if (step.read !== undefined) {
    results.reads[step.as] = await page.evaluate((selector) => {
      const element = document.querySelector(selector);
      if (element === null) return null;
      const box = element.getBoundingClientRect();
      return { text: element.textContent, shown: element.checkVisibility(), left: box.left, top: box.top,
               right: box.right, bottom: box.bottom, fontSize: parseFloat(getComputedStyle(element).fontSize) };
    }, step.read);
    return;
  }
  if (step.label !== undefined) {
    results.reads[step.label] = { text: await page.getAttribute('#korbalind', 'aria-label'), shown: true };
    return;
  }
  if (step.axe !== undefined) {
    await page.addScriptTag({ path: axePath });
    const violations = await page.evaluate(async () => {
      const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
      const found = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
      return found.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')) }));
    });
    results.reads[step.axe] = { text: JSON.stringify(violations), shown: true };
    return;
  }
  if (step.heard !== undefined) {
    const heard = await page.evaluate(() => (window.korbalindHeard || []).map((entry) => {
      if (entry.tone !== undefined) return { tone: entry.tone };
      const kind = entry.tick ? 'tick' : 'chime', samples = entry[kind];
      let crossings = 0;
      for (let i = 1; i < samples.length; ++i) crossings += (samples[i - 1] < 0) !== (samples[i] < 0) ? 1 : 0;
      const seconds = samples.length / entry.rate;
      return { [kind]: { seconds, hz: crossings / 2 / seconds } };
    }));
    results.reads[step.heard] = { text: JSON.stringify(heard), shown: true };
    return;
  }
  if (step.aria !== undefined) {
    results.reads[step.as] = { text: await page.locator(step.aria).ariaSnapshot(), shown: true };
    return;
  }
  if (step.axTree !== undefined) {
    const session = await page.context().newCDPSession(page);
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    await session.detach();
    const lines = nodes.filter((n) => !n.ignored)
      .map((n) => `${n.role?.value ?? ''}: ${n.name?.value ?? ''}`);
    results.reads[step.axTree] = { text: lines.join('\n'), shown: true };
    return;
  }
  throw new Error('unknown step ' + JSON.stringify(step));
}

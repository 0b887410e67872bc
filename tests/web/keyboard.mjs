// One student of a class in Debian's Chromium with the keyboard alone: the
// page to join checked by axe-core, the code and the name typed into the
// fields reached with Tab, "join" pressed with Enter; then on the picture
// (reached with Tab) the magnifier ("m") and single steps (Up) to the
// crossing, the live region read at each of the last steps; the contact
// button reached with Tab and pressed with Enter; the device checked by
// axe-core.  Nothing is clicked.
//
//   node keyboard.mjs '{"url", "code", "steps", "read", "out"}'
//
// steps: single steps from the class clock's 0; read: of them, how many
// last ones to read the live region after.  out/keyboard.json holds axe's
// violations (join, device), the live region's words, how many Tabs each
// control took, and the device's panel.
import { chromium } from 'playwright-core';
import { mkdirSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';

const script = JSON.parse(process.argv[2]);
mkdirSync(script.out, { recursive: true });
const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const results = { tabs: {}, said: [], console: [] };
// Tab presses at most to reach a control: the page has fewer than this.
const kMostTabs = 30;

async function violations(page) {
  await page.addScriptTag({ path: axePath });
  return page.evaluate(async () => {
    const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
    const found = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return found.violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')) }));
  });
}

// Tab until the element with `id` has the focus; the presses it took.
async function tabTo(page, id) {
  for (let tabs = 1; tabs <= kMostTabs; ++tabs) {
    await page.keyboard.press('Tab');
    if (await page.evaluate(() => document.activeElement && document.activeElement.id) === id) return tabs;
  }
  throw new Error(`Tab never reached #${id}`);
}

// A few frames of the display and a while: the keys waiting have had
// their ticks.
async function settle(page, milliseconds = 0) {
  for (let i = 0; i < 4; ++i) await page.evaluate(() => new Promise((done) => requestAnimationFrame(done)));
  await page.waitForTimeout(milliseconds);
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
try {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  page.on('console', (message) => results.console.push(message.text()));
  page.on('pageerror', (error) => results.console.push('page error: ' + error.message));
  await page.goto(script.url, { timeout: 120000 });
  await page.waitForSelector('#class-join', { state: 'visible', timeout: 120000 });
  results.join = await violations(page);
  results.tabs.code = await tabTo(page, 'class-code');
  await page.keyboard.type(script.code);
  results.tabs.name = await tabTo(page, 'class-name');
  await page.keyboard.type('Ada');
  results.tabs.join = await tabTo(page, 'class-join-button');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('class-contacts').textContent.startsWith('place '),
                             null, { timeout: 60000 });
  await page.waitForFunction(() => (document.getElementById('korbalind').getAttribute('aria-label') || '')
    .includes('Time: 0.0 days'), null, { timeout: 30000 });
  results.tabs.picture = await tabTo(page, 'korbalind');
  await page.keyboard.press('m');
  for (let step = 1; step <= script.steps; ++step) {
    await page.keyboard.press('ArrowUp');
    // The page takes a key a tick: a batch at a time, and each of the last
    // taken before its words are read.
    if (step % 50 === 0) await settle(page, 900);
    if (step > script.steps - script.read) {
      await settle(page, 300);
      results.said.push(await page.textContent('#said'));
    }
  }
  await settle(page, 300);
  results.tabs.contact = await tabTo(page, 'class-contact');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('class-contacts').textContent.split('\n')[1].includes('has it'),
                             null, { timeout: 60000 });
  results.panel = await page.textContent('#class-contacts');
  results.label = await page.getAttribute('#korbalind', 'aria-label');
  results.device = await violations(page);
  await context.close();
} finally {
  await browser.close();
  writeFileSync(join(script.out, 'keyboard.json'), JSON.stringify(results, null, 1));
}
process.exit(0);

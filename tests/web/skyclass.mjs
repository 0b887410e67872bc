// Drives a class on a real transit in Debian's Chromium: phones at ratio 3
// open the class server through loopback, join with the code, read their
// place from the panel, step the disc's UT clock to the moments the test
// gives for that place (reading the clock back from the picture's text
// alternative) and press "contact" at each, then read back the panel.
//
//   node skyclass.mjs '{"url", "code", "key", "pages", "moments": {"<town>": [[contact, "YYYY-MM-DD HH:MM:SS"], ...]},
//                       "out", "seconds"?, "shot"?, "blockStorage"?}'
//
// With "blockStorage": N, page N's browser keeps no site data: its storage
// throws, as a browser set to block site data does.
// out/skyclass.json holds each page's place, panel and console; with
// "shot", out/phone-contact-II.png is the first page at its contact II.
import { chromium } from 'playwright-core';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const script = JSON.parse(process.argv[2]);
mkdirSync(script.out, { recursive: true });
const results = { pages: [], console: [] };
const deadline = Date.now() + (script.seconds || 300) * 1000;
// The device's steps, in seconds; it starts at a minute.
const steps = [1, 2, 5, 10, 20, 30, 60, 120, 300, 600];

function secondsOf(text) {
  const m = /(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d) UT/.exec(text);
  if (!m) return null;
  return Date.UTC(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6]) / 1000;
}

async function clock(page) {
  await page.waitForFunction(() => / \d\d:\d\d:\d\d UT/.test(document.getElementById('korbalind').getAttribute('aria-label') || ''),
                             null, { timeout: 30000 });
  return secondsOf(await page.getAttribute('#korbalind', 'aria-label'));
}

// Presses a key `times` times, a batch at a time, letting the page's ticks
// take them (its queue holds 255).
async function press(page, key, times) {
  for (let done = 0; done < times; done += 50) {
    for (let i = done; i < Math.min(times, done + 50); ++i) await page.keyboard.press(key);
    await page.waitForFunction(() => new Promise((ready) => requestAnimationFrame(() => ready(true))));
    await page.waitForTimeout(700);
  }
}

// Steps the clock to `target` (seconds since 1970, UT): tens of minutes,
// minutes, then seconds; the clock read back before each finer step.
async function stepTo(page, state, target) {
  for (const size of [600, 60, 1]) {
    const want = steps.indexOf(size);
    if (want > state.step) await press(page, 'ArrowRight', want - state.step);
    if (want < state.step) await press(page, 'ArrowLeft', state.step - want);
    state.step = want;
    // The clock's text alternative is brought up to date once a second.
    await page.waitForTimeout(1200);
    const now = await clock(page);
    const count = Math.floor((target - now) / size);
    if (count > 0) await press(page, 'ArrowUp', count);
  }
  await page.waitForTimeout(1200);
  return clock(page);
}

async function student(browser, number) {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
                                             isMobile: true, hasTouch: true });
  const page = await context.newPage();
  if (script.blockStorage === number) {
    await page.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('site data is blocked', 'SecurityError'); },
      });
    });
  }
  page.on('console', (message) => results.console.push(number + ': ' + message.text()));
  page.on('pageerror', (error) => results.console.push(number + ': page error: ' + error.message));
  // Every other phone scans the QR code: its address carries the class's
  // key, and the page asks only for the name.
  const scans = script.key && number % 2 === 0;
  await page.goto(scans ? script.url + '#k=' + script.key : script.url, { timeout: 180000 });
  await page.waitForSelector('#class-join', { state: 'visible', timeout: 180000 });
  if (scans) {
    if (await page.isVisible('#class-code')) throw new Error('the code is asked of a page that has the key');
  } else {
    await page.fill('#class-code', script.code);
  }
  await page.fill('#class-name', 'Student ' + number);
  await page.click('#class-join-button');
  await page.waitForFunction(() => document.getElementById('class-contacts').textContent.startsWith('place '),
                             null, { timeout: 60000 });
  const first = (await page.textContent('#class-contacts')).split('\n')[0];
  const town = /^place \d+: (.*) \(/.exec(first)[1];
  const moments = script.moments[town];
  if (!moments) throw new Error('no moments for ' + town);
  await page.focus('#korbalind');
  const state = { step: steps.indexOf(60) };
  const reached = [];
  for (const [contact, when] of moments) {
    const target = Date.parse(when.replace(' ', 'T') + 'Z') / 1000;
    const at = await stepTo(page, state, target);
    reached.push(at - target);
    if (script.shot && number === 1 && contact === 2) {
      await page.screenshot({ path: join(script.out, 'phone-contact-II.png') });
    }
    await page.keyboard.press('t');
    const row = contact;  // the panel's rows: the place, then I to IV
    await page.waitForFunction((r) => (document.getElementById('class-contacts').textContent.split('\n')[r] || '').includes('has it'),
                               row, { timeout: 60000 });
  }
  await page.waitForTimeout(500);
  const noStorage = await page.isVisible('#class-no-storage') ? await page.textContent('#class-no-storage') : '';
  results.pages.push({ number, town, reached, panel: await page.textContent('#class-contacts'), noStorage });
  await context.close();
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--disable-renderer-backgrounding',
         '--disable-background-timer-throttling', '--disable-backgrounding-occluded-windows'],
});
try {
  const everyone = [];
  for (let number = 1; number <= script.pages; ++number) everyone.push(student(browser, number));
  const late = new Promise((_, fail) => setTimeout(() => fail(new Error('the class took too long')), deadline - Date.now()));
  await Promise.race([Promise.all(everyone), late]);
} finally {
  await browser.close();
  writeFileSync(join(script.out, 'skyclass.json'), JSON.stringify(results, null, 1));
}
process.exit(0);

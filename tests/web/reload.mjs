// One student's page in Debian's Chromium through a lesson's mishaps: a
// double tap on "join", a reload in the middle, and the teacher's program
// killed while the student reports and started again.
//
//   node reload.mjs '{"url", "code", "name", "inSteps", "outSteps", "out"}'
//
// The page is refused with a wrong code, joins (the form sent twice at
// once), takes a finer step and the
// magnifier, steps to its crossing in and presses "t", and is reloaded;
// then it asks the test to kill the teacher's program (out/ask holds
// "kill", the test answers with out/done-kill), steps to its crossing out
// and presses "t" while nothing answers, and asks for the program again
// ("start"): the contact must arrive by itself.  out/reload.json holds the
// panel and the kept state at each moment, the contacts' times, and what
// the page wrote to its console; out/*.png the page at each moment.
import { chromium } from 'playwright-core';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const script = JSON.parse(process.argv[2]);
mkdirSync(script.out, { recursive: true });
const results = { console: [] };

const panel = (page) => page.textContent('#class-contacts');
const state = (page) => page.evaluate(() => {
  const line = document.getElementById('class-state');
  return line.hidden ? '' : line.textContent;
});
const kept = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('korbalind-observing') || 'null'));
const label = (page) => page.getAttribute('#korbalind', 'aria-label');
// The panel's time of a line: "in:  t = 8.250 d  ...".
async function timeOf(page, line) {
  const row = (await panel(page)).split('\n').find((r) => r.startsWith(line));
  const found = row && row.match(/t = ([0-9.]+) d/);
  return found ? Number(found[1]) : null;
}
async function until(page, what, test, milliseconds) {
  const end = Date.now() + milliseconds;
  while (Date.now() < end) {
    if (await test()) return;
    await page.waitForTimeout(100);
  }
  throw new Error('waited in vain for ' + what + '; the panel: ' + (await panel(page)) + ' / ' + (await state(page)));
}
// Asks the test to do something to the teacher's program, and waits until
// it is done.
async function ask(page, what) {
  writeFileSync(join(script.out, 'ask'), what);
  await until(page, 'the test to ' + what, async () => existsSync(join(script.out, 'done-' + what)), 60000);
}
async function press(page, key, times) {
  for (let i = 0; i < times; ++i) await page.keyboard.press(key);
  await page.waitForFunction(() => new Promise((ready) => requestAnimationFrame(() => ready(true))));
  await page.waitForTimeout(300);
}
const held = (line) => async () => ((await panel(page)).split('\n').find((r) => r.startsWith(line)) || '').includes('has it');

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
let page;
try {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  page = await context.newPage();
  page.on('console', (message) => results.console.push(message.text()));
  page.on('pageerror', (error) => results.console.push('page error: ' + error.message));
  await page.goto(script.url, { timeout: 120000 });
  await page.waitForSelector('#class-join', { state: 'visible', timeout: 120000 });
  // A wrong code is said to be one.
  await page.fill('#class-code', script.code === '1111' ? '2222' : '1111');
  await page.fill('#class-name', script.name);
  await page.click('#class-join-button');
  await until(page, 'the wrong code refused', async () => (await page.textContent('#class-message')) !== '', 30000);
  results.wrongCode = await page.textContent('#class-message');
  await page.fill('#class-code', script.code);
  // A double tap: the form sent twice before any answer.
  await page.evaluate(() => {
    const form = document.getElementById('class-join');
    form.requestSubmit();
    form.requestSubmit();
  });
  await until(page, 'the join', async () => (await panel(page)).startsWith('place '), 60000);
  await page.waitForFunction(() => document.getElementById('korbalind').getAttribute('aria-label').includes('Time: 0.0'));
  await page.focus('#korbalind');
  await press(page, 'ArrowLeft', 1);
  await press(page, 'm', 1);
  await press(page, 'ArrowUp', script.inSteps);
  await press(page, 't', 1);
  await until(page, 'the contact in held', held('in'), 30000);
  results.inTime = await timeOf(page, 'in');
  results.beforeReload = { kept: await kept(page), label: await label(page) };
  await page.screenshot({ path: join(script.out, 'before-reload.png') });

  await page.reload({ timeout: 120000 });
  await until(page, 'the page observing again', async () => (await panel(page).catch(() => '')).startsWith('place '), 60000);
  await until(page, 'the contact in learnt back', held('in'), 30000);
  await page.waitForTimeout(1000);
  results.afterReload = { kept: await kept(page), label: await label(page), panel: await panel(page),
                          formShown: await page.isVisible('#class-join') };
  await page.screenshot({ path: join(script.out, 'after-reload.png') });

  await ask(page, 'kill');
  await page.focus('#korbalind');
  const ahead = script.outSteps - script.inSteps;
  await press(page, 'ArrowUp', ahead);
  await press(page, 't', 1);
  results.outTime = await timeOf(page, 'out');
  await until(page, 'the page to say the teacher\'s program is gone', async () => (await state(page)) !== '', 20000);
  results.gone = { state: await state(page), panel: await panel(page) };
  await page.screenshot({ path: join(script.out, 'gone.png') });

  await ask(page, 'start');
  await until(page, 'the contact out sent by itself', held("out"), 120000);
  // The teacher then releases the model's times; the page asks every 3 s.
  await until(page, 'the model\'s times released', async () => (await panel(page)).includes('the model:'), 60000);
  results.back = { state: await state(page), panel: await panel(page) };
  await page.screenshot({ path: join(script.out, 'back.png') });
} catch (error) {
  results.error = String(error && error.stack || error);
  if (page) await page.screenshot({ path: join(script.out, 'failed.png') }).catch(() => {});
} finally {
  await browser.close();
  writeFileSync(join(script.out, 'reload.json'), JSON.stringify(results, null, 1));
}
process.exit(results.error ? 1 : 0);

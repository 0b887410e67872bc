// Drives a class of pages in Debian's Chromium: each page opens the class
// server through loopback, joins with the code, reads its place, steps its
// clock to the moments the test gives for that place and presses "t" at
// each, then reads back its panel.
//
//   node class.mjs '{"url", "code", "pages", "moments": {"<place>": [in steps, out steps]}, "out",
//                    "seconds"?, "dropProbes"?}'
//
// A moment is a number of single steps of 0.1 d from the class clock's 0;
// out/class.json holds each page's place and panel, its figures (from
// opening the address to the first picture, from "join" to the page that
// observes, from "t" to the teacher's program holding the contact, in
// milliseconds), the pixels of the Earth it showed before any key once it
// observed, and what the pages wrote to their consoles.
import { chromium } from 'playwright-core';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const script = JSON.parse(process.argv[2]);
mkdirSync(script.out, { recursive: true });
const results = { pages: [], console: [] };
const deadline = Date.now() + (script.seconds || 240) * 1000;

// The pixels of the Earth's blue on the page's canvas.
function earthPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('korbalind');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let i = 0; i < pixels.length; i += 4) {
      if (pixels[i] < 60 && pixels[i + 1] < 60 && pixels[i + 2] > 200) ++count;
    }
    return count;
  });
}

// What a page that has just joined shows before any key, once its run
// has started again at the class clock's 0 (its text alternative says
// so): its picture there, the Earth among it.
async function earthAtJoin(page) {
  await page.waitForFunction(() => {
    const label = document.getElementById('korbalind').getAttribute('aria-label') || '';
    return label.includes('Synodic view.') && label.includes('Time: 0.0 days');
  }, null, { timeout: 30000 });
  return earthPixels(page);
}

// Presses a key `times` times, a batch at a time, letting the page's ticks
// take them (its queue holds 255).
async function press(page, key, times) {
  for (let done = 0; done < times; done += 50) {
    for (let i = done; i < Math.min(times, done + 50); ++i) await page.keyboard.press(key);
    await page.waitForFunction(() => new Promise((ready) => requestAnimationFrame(() => ready(true))));
    await page.waitForTimeout(900);
  }
}

async function student(browser, number) {
  const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  page.on('console', (message) => results.console.push(number + ': ' + message.text()));
  page.on('pageerror', (error) => results.console.push(number + ': page error: ' + error.message));
  // The first `dropProbes` times the page asks whether a class is there,
  // the connection drops, as a school's wireless network drops one.
  let dropped = 0;
  await page.route('**/class', (route) => (dropped++ < (script.dropProbes || 0) ? route.abort('connectionreset')
                                                                                  : route.continue()));
  await page.goto(script.url, { timeout: 180000 });
  await page.waitForSelector('#class-join', { state: 'visible', timeout: 180000 });
  const firstPicture = await page.evaluate(() => performance.getEntriesByName('korbalind-first-picture')[0].startTime);
  await page.fill('#class-code', script.code);
  await page.fill('#class-name', 'Student ' + number);
  const joining = Date.now();
  await page.click('#class-join-button');
  await page.waitForFunction(() => document.getElementById('class-contacts').textContent.startsWith('place '),
                             null, { timeout: 60000 });
  const join = Date.now() - joining;
  const place = Number((await page.textContent('#class-contacts')).split('\n')[0].substring(6));
  const [inSteps, outSteps] = script.moments[String(place)];
  const earth = await earthAtJoin(page);
  await page.focus('#korbalind');
  await press(page, 'ArrowUp', inSteps);
  const reporting = Date.now();
  await page.keyboard.press('t');  // the contact, and no step
  await page.waitForFunction(() => document.getElementById('class-contacts').textContent.split('\n')[1].includes('has it'),
                             null, { timeout: 60000 });
  const report = Date.now() - reporting;
  if (outSteps > inSteps) {
    await press(page, 'ArrowUp', outSteps - inSteps);
    await press(page, 't', 1);
  }
  await page.waitForTimeout(1500);
  results.pages.push({ number, place, panel: await page.textContent('#class-contacts'), earth, firstPicture, join, report });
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
  writeFileSync(join(script.out, 'class.json'), JSON.stringify(results, null, 1));
}
process.exit(0);

// Pages in Debian's Chromium that follow the teacher: each joins the class,
// then waits for what the test says the teacher did and reads how long its
// page took to say so.
//
//   node follow.mjs '{"url", "code", "key"?, "pages", "events", "out"}'
//
// With "key" each page opens the address as the QR code gives it, with the
// class's key, and types only the name.
// Once the pages have joined, out/devices.json holds each page's device.
// Then for each event K from 1 to "events" the test writes
// out/expect-K.json, {"pages": [numbers], "text": "...", "where": selector},
// does to the teacher's program what it is about, and the script writes
// out/seen-K.json: for each page the milliseconds from the expectation
// until the element held the text (-1: not within 15 s), and the text
// seen.  out/follow.json holds the console; out/page-N.png each page at the
// end.
import { chromium } from 'playwright-core';
import { existsSync, mkdirSync, readFileSync, renameSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const script = JSON.parse(process.argv[2]);
mkdirSync(script.out, { recursive: true });
const results = { console: [] };
const kLongestWait = 15000;

async function waitForFile(name, milliseconds) {
  const end = Date.now() + milliseconds;
  while (Date.now() < end) {
    if (existsSync(name)) return JSON.parse(readFileSync(name, 'utf8'));
    await new Promise((done) => setTimeout(done, 50));
  }
  throw new Error('the test wrote no ' + name);
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});
const pages = [];
try {
  for (let number = 1; number <= script.pages; ++number) {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const page = await context.newPage();
    page.on('console', (message) => results.console.push(number + ': ' + message.text()));
    page.on('pageerror', (error) => results.console.push(number + ': page error: ' + error.message));
    await page.goto(script.key ? script.url + '#k=' + script.key : script.url, { timeout: 120000 });
    await page.waitForSelector('#class-join', { state: 'visible', timeout: 120000 });
    if (!script.key) await page.fill('#class-code', script.code);
    await page.fill('#class-name', 'Student ' + number);
    await page.click('#class-join-button');
    await page.waitForFunction(() => document.getElementById('class-contacts').textContent.startsWith('place '),
                               null, { timeout: 60000 });
    pages.push(page);
  }
  const devices = {};
  for (let i = 0; i < pages.length; ++i) {
    devices[i + 1] = await pages[i].evaluate(() => localStorage.getItem('korbalind-device'));
  }
  writeFileSync(join(script.out, 'devices.json.part'), JSON.stringify(devices));
  renameSync(join(script.out, 'devices.json.part'), join(script.out, 'devices.json'));
  for (let event = 1; event <= script.events; ++event) {
    const expected = await waitForFile(join(script.out, 'expect-' + event + '.json'), 120000);
    const start = Date.now();
    const seen = {};
    await Promise.all(expected.pages.map(async (number) => {
      const page = pages[number - 1];
      let text = '';
      seen[number] = { ms: -1 };
      while (Date.now() - start < kLongestWait) {
        text = await page.evaluate((where) => document.querySelector(where).textContent, expected.where);
        if (text.includes(expected.text)) {
          seen[number] = { ms: Date.now() - start };
          break;
        }
        await page.waitForTimeout(50);
      }
      seen[number].text = text;
    }));
    // Written beside, then renamed: the test never reads half of it.
    const seenFile = join(script.out, 'seen-' + event + '.json');
    writeFileSync(seenFile + '.part', JSON.stringify(seen));
    renameSync(seenFile + '.part', seenFile);
  }
  for (let i = 0; i < pages.length; ++i) await pages[i].screenshot({ path: join(script.out, 'page-' + (i + 1) + '.png') });
} catch (error) {
  results.error = String(error && error.stack || error);
} finally {
  await browser.close();
  writeFileSync(join(script.out, 'follow.json'), JSON.stringify(results, null, 1));
}
process.exit(results.error ? 1 : 0);

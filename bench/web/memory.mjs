// The page's memory in a long lesson, for the README, measured in Debian's
// Chromium, headless, at 1920 x 1080: an hour's saving and recording
// pressed together, 60 pictures (one a minute) and 3 recordings of 20
// seconds with the animation running, then the resident memory of the
// page's renderer process, at its peak and at the end.
//
//   node bench/web/memory.mjs [build-web/korbalind.html]
// (after npm ci in tests/web, which holds playwright-core)
import { readFileSync, readdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const { chromium } = await import(new URL('../../tests/web/node_modules/playwright-core/index.mjs', import.meta.url));
const pagePath = process.argv[2] || fileURLToPath(new URL('../../build-web/korbalind.html', import.meta.url));
const kPictures = 60, kRecordings = 3, kRecordingSeconds = 20;

// Resident kilobytes of Chromium's renderer processes started after `since`
// (this run's; the bench runs alone).
function rendererKilobytes() {
  let sum = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      if (!command.includes('chromium') || !command.includes('--type=renderer')) continue;
      const rss = /VmRSS:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (rss) sum += Number(rss[1]);
    } catch { /* gone meanwhile */ }
  }
  return sum;
}

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync', '--allow-file-access-from-files'],
});
let peak = 0;
const sample = () => { peak = Math.max(peak, rendererKilobytes()); };
try {
  const context = await browser.newContext({ viewport: { width: 1920, height: 1080 }, acceptDownloads: true });
  const page = await context.newPage();
  let downloads = 0;
  page.on('download', (download) => { downloads++; download.delete().catch(() => {}); });
  await page.goto('file://' + pagePath);
  await page.waitForTimeout(1000);
  const start = rendererKilobytes();
  for (let i = 0; i < kPictures; ++i) {
    await page.keyboard.press('s');
    await page.waitForTimeout(250);
    sample();
    if (i % (kPictures / kRecordings) === 0) {  // a recording now and then
      await page.keyboard.press('a');
      for (let s = 0; s < kRecordingSeconds; ++s) { await page.waitForTimeout(1000); sample(); }
      await page.keyboard.press('a');
      await page.waitForTimeout(1000);
      sample();
    }
  }
  await page.waitForTimeout(2000);
  const end = rendererKilobytes();
  console.log(`| Renderer at the start | Peak in the lesson | At its end | Downloads |`);
  console.log(`|---|---|---|---|`);
  const mib = (kb) => (kb / 1024).toFixed(1) + ' MiB';
  console.log(`| ${mib(start)} | ${mib(peak)} | ${mib(end)} | ${downloads} |`);
} finally {
  await browser.close();
}

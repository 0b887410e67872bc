// The page's figures for the README, measured in Debian's Chromium, headless:
//   - the size of korbalind.html;
//   - the time from opening the page on localhost to its first picture;
//   - the model's pace: steps of model time a second;
//   - the processor share of the page at 1920 x 1080 (renderer and GPU
//     processes together), beside a bare page that only runs
//     requestAnimationFrame and blits a small square, in the same run.
//
//   node bench/web/figures.mjs [build-web/korbalind.html]
// (after npm ci in tests/web, which holds playwright-core)
import { readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { fileURLToPath } from 'node:url';

const { chromium } = await import(new URL('../../tests/web/node_modules/playwright-core/index.mjs', import.meta.url));
const pagePath = process.argv[2] || fileURLToPath(new URL('../../build-web/korbalind.html', import.meta.url));
const launchOptions = {
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
};
const kLoads = 7;          // loads for the time to the first picture
const kSeconds = 10;       // seconds of each processor measurement
const kRounds = 2;         // of the page and the bare page, alternately

// The bare page: a canvas as large as the window, a 16 x 16 square put on
// it at every frame of the display.
const bare = `<!doctype html><html><body style="margin:0;overflow:hidden">
<canvas id="c" style="width:100vw;height:100vh;display:block"></canvas><script>
const canvas = document.getElementById('c');
canvas.width = innerWidth * devicePixelRatio; canvas.height = innerHeight * devicePixelRatio;
const context = canvas.getContext('2d', {alpha: false});
const square = context.createImageData(16, 16); square.data.fill(160);
let n = 0;
function frame() { context.putImageData(square, (n * 7) % (canvas.width - 16), (n * 3) % (canvas.height - 16)); ++n; requestAnimationFrame(frame); }
requestAnimationFrame(frame);
</script></body></html>`;

const pageBytes = readFileSync(pagePath);
const server = createServer((request, response) => {
  const body = request.url.startsWith('/bare') ? bare : pageBytes;
  response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8', 'Cache-Control': 'no-store' });
  response.end(body);
});
await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
const origin = `http://127.0.0.1:${server.address().port}`;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Milliseconds from the start of navigation to the first picture.
async function firstPicture(browser) {
  const context = await browser.newContext({ viewport: { width: 1920, height: 1080 } });
  const page = await context.newPage();
  await page.goto(origin + '/korbalind.html');
  const at = await page.waitForFunction(() => {
    const mark = performance.getEntriesByName('korbalind-first-picture')[0];
    return mark ? mark.startTime : null;
  });
  const value = await at.jsonValue();
  await context.close();
  return value;
}

// The model's steps a second: the time the text alternative tells, read
// the moment it changes, twice, kSeconds apart (a step is 0.1 days).
async function pace(browser) {
  const page = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
  await page.goto(origin + '/korbalind.html');
  const fresh = async () => {
    const before = await page.getAttribute('#korbalind', 'aria-label');
    await page.waitForFunction((old) => document.getElementById('korbalind').getAttribute('aria-label') !== old, before,
                               { polling: 5 });
    const label = await page.getAttribute('#korbalind', 'aria-label');
    return { at: Date.now(), days: Number(/Time: ([0-9.]+)/.exec(label)[1]) };
  };
  await page.waitForTimeout(1000);
  const start = await fresh();
  await page.waitForTimeout(kSeconds * 1000);
  const end = await fresh();
  await page.close();
  return ((end.days - start.days) / 0.1) / ((end.at - start.at) / 1000);
}

// The share of one processor core that the renderer and GPU processes of
// a browser with only `path` open take, over kSeconds.
async function processorShare(path) {
  const browser = await chromium.launch(launchOptions);
  try {
    const page = await browser.newPage({ viewport: { width: 1920, height: 1080 } });
    await page.goto(origin + path);
    await page.waitForTimeout(2000);
    const cdp = await browser.newBrowserCDPSession();
    const cpu = async () => {
      const { processInfo } = await cdp.send('SystemInfo.getProcessInfo');
      return processInfo.filter((p) => p.type === 'renderer' || p.type === 'gpu').reduce((sum, p) => sum + p.cpuTime, 0);
    };
    const before = await cpu();
    const started = Date.now();
    await page.waitForTimeout(kSeconds * 1000);
    return (await cpu() - before) / ((Date.now() - started) / 1000);
  } finally {
    await browser.close();
  }
}

try {
  const browser = await chromium.launch(launchOptions);
  const loads = [];
  for (let i = 0; i < kLoads; ++i) loads.push(await firstPicture(browser));
  const steps = await pace(browser);
  await browser.close();
  const page = [], barePage = [];
  for (let round = 0; round < kRounds; ++round) {
    page.push(await processorShare('/korbalind.html'));
    barePage.push(await processorShare('/bare.html'));
  }
  const pageShare = median(page), bareShare = median(barePage);
  console.log(`size of korbalind.html:         ${(statSync(pagePath).size / 1e6).toFixed(2)} MB`);
  console.log(`first picture on localhost:     ${median(loads).toFixed(0)} ms (median of ${kLoads} loads)`);
  console.log(`model steps a second:           ${steps.toFixed(1)}`);
  console.log(`processor, page at 1920x1080:   ${(pageShare * 100).toFixed(1)} % of a core`);
  console.log(`processor, bare page:           ${(bareShare * 100).toFixed(1)} % of a core`);
  console.log(`page / bare page:               ${(pageShare / bareShare).toFixed(2)}`);
} finally {
  server.close();
}

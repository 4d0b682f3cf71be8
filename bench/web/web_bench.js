// The browser build's benchmark, in headless Chromium against a reference page
// (a bare WebGL 2 canvas from a minimal build, bench/web/reference.cpp), in one
// run with the two measured alternately:
//   - the time from navigation to the first frame, game / reference (goal <= 3),
//     each page loaded cold (fresh profile, nothing cached);
//   - the gzipped size of what each page downloads;
//   - a live highway run's frames: the median interval between frames and the
//     median of the main thread's work per frame (the game's wasm frame).
// Build first (scripts/web --build); then `node bench/web/web_bench.js [rounds] [seconds]`.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const root = path.join(__dirname, '../..');
const { chromium } = require(path.join(root, 'tests/web/node_modules/playwright-core'));
const { serve } = require(path.join(root, 'tests/web/serve.js'));

const site = process.env.OVERTAKE_WEB_SITE || path.join(root, 'build/web/site');
const referenceSite = path.join(site, '../reference');
const rounds = Number(process.argv[2] || 5);
const runSeconds = Number(process.argv[3] || 15);
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

function gzippedSize(dir, files) {
  let total = 0;
  for (const f of files) total += zlib.gzipSync(fs.readFileSync(path.join(dir, f)), { level: 9 }).length;
  return total;
}

async function firstFrame(browser, url, marker) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.goto(url);
  const at = await page.waitForFunction((m) => window[m], marker, { timeout: 60000 }).then((h) => h.jsonValue());
  await context.close();
  return at;
}

async function highwayRun(browser, base) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  await page.addInitScript(() => {
    window.benchFrames = { work: [], starts: [] };
    let began = 0;
    window.Module = window.Module || {};
    // Filled in by page.js's Module after this; the hooks go on when the game starts.
    window.benchHook = () => {
      window.Module.preMainLoop = () => { began = performance.now(); window.benchFrames.starts.push(began); };
      window.Module.postMainLoop = () => { window.benchFrames.work.push(performance.now() - began); };
    };
  });
  await page.goto(base + '?level=highway&seed=1');
  await page.waitForFunction(() => window.overtakeFirstFrameAt, null, { timeout: 60000 });
  await page.mouse.click(10, 10);
  await page.keyboard.down('ArrowUp');
  await page.waitForTimeout(2000);  // past the start
  await page.evaluate(() => window.benchHook());
  await page.waitForTimeout(runSeconds * 1000);
  const frames = await page.evaluate(() => window.benchFrames);
  const state = await page.evaluate(() => window.overtakeProbe());
  await context.close();
  const intervals = frames.starts.slice(1).map((t, i) => t - frames.starts[i]);
  return { frames: frames.work.length, work: median(frames.work), interval: median(intervals), speed: state.speed };
}

(async () => {
  if (!fs.existsSync(path.join(site, 'overtake.wasm'))) {
    console.error('web_bench: no build in ' + site + '; run scripts/web --build');
    process.exit(2);
  }
  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const referenceServer = await serve(referenceSite, 0);
  const referenceUrl = `http://127.0.0.1:${referenceServer.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'overtake-bench-'));
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--disable-background-timer-throttling', '--disable-renderer-backgrounding', `--crash-dumps-dir=${profile}`],
  });
  try {
    const game = [], reference = [];
    await firstFrame(browser, base, 'overtakeFirstFrameAt');  // warms the server's and the disk's caches alike
    await firstFrame(browser, referenceUrl, 'firstFrameAt');
    for (let i = 0; i < rounds; ++i) {
      game.push(await firstFrame(browser, base, 'overtakeFirstFrameAt'));
      reference.push(await firstFrame(browser, referenceUrl, 'firstFrameAt'));
    }
    const gameFiles = ['index.html', 'page.js', 'overtake.js', 'overtake.wasm', 'overtake.data'];
    const referenceFiles = ['index.html', 'web_reference.js', 'web_reference.wasm'];
    const g = median(game), r = median(reference);
    console.log(`first frame: game ${g.toFixed(0)} ms, reference ${r.toFixed(0)} ms, ratio ${(g / r).toFixed(2)} (goal <= 3; medians of ${rounds})`);
    console.log(`download, gzipped: game ${(gzippedSize(site, gameFiles) / 1024).toFixed(0)} KiB, reference ${(gzippedSize(referenceSite, referenceFiles) / 1024).toFixed(0)} KiB`);
    const run = await highwayRun(browser, base);
    console.log(`highway run (${runSeconds} s, ${run.frames} frames, accelerating to ${(run.speed * 10).toFixed(0)} km/h): ` +
                `median frame interval ${run.interval.toFixed(2)} ms, median main-thread work per frame ${run.work.toFixed(2)} ms`);
  } finally {
    await browser.close();
    server.close();
    referenceServer.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})();

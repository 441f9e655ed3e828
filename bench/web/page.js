// The page's figures: its weight (gzip -9 of the WebAssembly, the scripts, the style sheet, the
// HTML and the fonts, with and without the fonts) and its time to first render in Debian's
// headless Chromium, cold (a new browser profile: nothing cached), warm (the same profile
// loading it again: the service worker's copy) and later (a third start 3 s after the second;
// Chromium does not keep the module's compiled code for it: its traces show the same ~500
// functions compiled on first call again, as V8 writes a module's code to the cache only once
// much of it has reached the optimizing tier), the median of RUNS runs
// each. First render: from the start of the
// navigation until the browser has painted the window, its model running (the page's mark
// brevanto-drawn), with the page's steps before it and the first contentful paint beside it.
// Usage: node bench/web/page.js SITE_DIR [RUNS]   (run from the repository; needs web/test's
// node_modules: `cd web/test && npm ci`)
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../web/test/server');
const { launch } = require('../../web/test/browser');

const siteDir = process.argv[2];
const runs = Number(process.argv[3] || 9);
if (!siteDir) {
  console.error('usage: node bench/web/page.js SITE_DIR [RUNS]');
  process.exit(2);
}

function files(dir, rel = '') {
  return fs.readdirSync(path.join(dir, rel), { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? files(dir, path.join(rel, e.name)) : [path.join(rel, e.name)],
  );
}

function weight() {
  const rows = files(siteDir)
    .filter((f) => /\.(wasm|js|css|html|ttf|woff2?)$/.test(f))
    .map((f) => {
      const data = fs.readFileSync(path.join(siteDir, f));
      return { f, raw: data.length, gz: zlib.gzipSync(data, { level: 9 }).length };
    })
    .sort((a, b) => b.gz - a.gz);
  const kb = (n) => (n / 1024).toFixed(1).padStart(7) + ' KB';
  console.log('page weight (gzip -9)             raw         gzip');
  for (const r of rows) console.log(`  ${r.f.padEnd(30)} ${kb(r.raw)} ${kb(r.gz)}`);
  // The batch module is loaded only when a file is chosen: not part of the page's start.
  const start = rows.filter((r) => !r.f.startsWith('brevanto_batch') && r.f !== 'sw.js');
  const sum = (list) => list.reduce((s, r) => s + r.gz, 0);
  const fonts = start.filter((r) => /\.(ttf|woff2?)$/.test(r.f));
  console.log(`  the page's start, with fonts     ${kb(sum(start))}`);
  console.log(`  the page's start, without fonts  ${kb(sum(start) - sum(fonts))}  (goal <= 200 KB)`);
  const batch = rows.filter((r) => r.f.startsWith('brevanto_batch'));
  if (batch.length) console.log(`  the batch module (on demand)     ${kb(sum(batch))}`);
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  const m = Math.floor(s.length / 2);
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
}

// The page's own marks (app.js), from the start of the navigation: module (the WebAssembly
// module instantiated and started), model (the program's windows created, settings read), ready
// (the window built and in the document, its model running), drawn (the browser painted the
// window's text in the window's fonts: the window is on the screen and usable: the moment the
// figures call "window drawn"), and the browser's first contentful paint (the window's, or the
// loading text, shown when the start takes over 300 ms).
// seen: when the driver could first look, after the page's load event and a round trip to the
// browser; it overstates the page's start by that wait.
async function load(page, url) {
  await page.goto(url);
  return page.evaluate(async () => {
    await window.brevanto.ready;
    const seen = performance.now();
    const at = (name) => {
      const e = performance.getEntriesByName(name)[0];
      return e ? e.startTime : NaN;
    };
    // The paint is reported after it happened: up to 5 s.
    for (let i = 0; i < 250 && !performance.getEntriesByName('brevanto-drawn').length; ++i) {
      await new Promise((r) => setTimeout(r, 20));
    }
    return {
      module: at('brevanto-module'),
      model: at('brevanto-model'),
      ready: at('brevanto-ready'),
      drawn: at('brevanto-drawn'),
      fcp: at('first-contentful-paint'),
      seen,
    };
  });
}

async function firstRender() {
  const server = await serve(siteDir, { maxAge: 3600 });
  const browser = await launch();
  const cold = [];
  const warm = [];
  const later = [];
  try {
    for (let i = 0; i < runs; ++i) {
      const context = await browser.newContext();
      const page = await context.newPage();
      page.on('dialog', (d) => d.accept());
      cold.push(await load(page, server.url));
      // Warm: the same profile, its caches (and service worker) filled by the first load.
      await page.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready);
      const again = await context.newPage();
      again.on('dialog', (d) => d.accept());
      await page.close();
      warm.push(await load(again, server.url));
      await again.waitForTimeout(3000);
      const third = await context.newPage();
      third.on('dialog', (d) => d.accept());
      await again.close();
      later.push(await load(third, server.url));
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
  const ms = (v) => `${v.toFixed(1).padStart(7)} ms`;
  const columns = [
    ['module', 'module'],
    ['model', 'model'],
    ['ready', 'ready'],
    ['drawn', 'WINDOW DRAWN'],
    ['fcp', 'first paint'],
    ['seen', 'seen'],
  ];
  console.log(`first render, headless Chromium, median of ${runs} runs, ms from the navigation`);
  console.log('        ' + columns.map(([, title]) => title.padStart(13)).join(''));
  for (const [name, list] of [
    ['cold', cold],
    ['warm', warm],
    ['later', later],
  ]) {
    const cells = columns.map(([key]) => ms(median(list.map((r) => r[key]))).padStart(13));
    console.log(`  ${name.padEnd(6)}` + cells.join(''));
  }
  console.log('  (module: WebAssembly instantiated; model: windows created, settings read; ready: the');
  console.log('   window in the document, its model running; WINDOW DRAWN: painted in its fonts and');
  console.log('   usable; first paint: the first text painted; seen: by the driver after the load event)');
  console.log('  (goal: warm window drawn <= 150 ms)');
}

weight();
firstRender().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});

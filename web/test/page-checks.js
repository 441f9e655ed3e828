// Checks of the page beyond the boxes' states: what a screen reader finds, CSV batches chosen and
// dropped, the start offline and a new build of the site.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { execFileSync, spawnSync } = require('child_process');
const { serve } = require('./server');

async function open(browser, url) {
  const context = await browser.newContext({ locale: 'en-US' });
  const page = await context.newPage();
  const dialogs = [];
  page.on('dialog', async (d) => {
    dialogs.push({ type: d.type(), message: d.message() });
    await d.accept();
  });
  await page.goto(url);
  await page.evaluate(() => window.brevanto.ready);
  return { context, page, dialogs };
}

async function typeInto(page, box, keys) {
  await page.click('#' + box);
  await page.keyboard.press('Control+a');
  await page.keyboard.type(keys);
}

function axText(v) {
  return v && v.value !== undefined ? String(v.value) : '';
}

const checks = {
  // Chromium's accessibility tree: every box by the desktop's name, the result told through a
  // polite live region, a caution shown as an alert.
  async accessibility(browser, url, { replayBin }) {
    const names = execFileSync(replayBin, ['--names'], { encoding: 'utf8' })
      .trim()
      .split('\n')
      .map((l) => JSON.parse(l));
    const { context, page, dialogs } = await open(browser, url);
    try {
      const cdp = await context.newCDPSession(page);
      const tree = async () => (await cdp.send('Accessibility.getFullAXTree')).nodes;
      const nodes = await tree();
      const textboxes = nodes
        .filter((n) => !n.ignored && axText(n.role) === 'textbox')
        .map((n) => axText(n.name));
      const missing = names.filter((n) => !textboxes.includes(n.name));
      if (missing.length) {
        throw new Error(
          `boxes without their desktop name: ${missing.map((n) => `${n.box} "${n.name}"`).join(', ')}` +
            `; the tree's boxes: ${JSON.stringify(textboxes)}`,
        );
      }
      const live = nodes.filter((n) =>
        (n.properties || []).some((p) => p.name === 'live' && axText(p.value) === 'polite'),
      );
      if (live.length === 0) throw new Error('no polite live region');

      await page.click('#rbCV');
      await typeInto(page, 'txtScfm', '100');
      await typeInto(page, 'txtPsi', '100');
      await typeInto(page, 'txtPdPsi', '10');
      await page.keyboard.press('Enter');
      const result = await page.inputValue('#txtCv');
      if (!result) throw new Error('Enter in a box gave no result');
      const told = await page.evaluate(() =>
        [...document.querySelectorAll('[aria-live]')].map((e) => e.textContent).join(' | '),
      );
      if (!told.includes(result)) {
        throw new Error(`the live regions say "${told}", not the result ${result}`);
      }

      dialogs.length = 0;
      await typeInto(page, 'txtPsi', '20');
      await typeInto(page, 'txtPdPsi', '18');
      await page.click('#btnCalc');
      await page.evaluate(() => new Promise((r) => setTimeout(r, 0)));
      if (!dialogs.some((d) => d.type === 'alert' && d.message.startsWith('CAUTION'))) {
        throw new Error(`the caution was no alert: ${JSON.stringify(dialogs)}`);
      }
    } finally {
      await context.close();
    }
  },

  // A CSV file chosen in the batch area is sized in the page and offered for download: the file
  // offered is, byte for byte, what brevanto-size --csv writes for it.
  async batch(browser, url, { sizeBin, samplesDir }) {
    if (!sizeBin) throw new Error('no brevanto-size to compare with (BREVANTO_SIZE)');
    const fs = require('fs');
    const path = require('path');
    const { context, page } = await open(browser, url);
    try {
      for (const f of fs.readdirSync(samplesDir).filter((n) => n.endsWith('.csv')).sort()) {
        const file = path.join(samplesDir, f);
        const r = require('child_process').spawnSync(sizeBin, [`--csv=${file}`], {
          encoding: 'utf8',
        });
        await page.setInputFiles('#batchFile', file);
        await page.waitForSelector('#batchDownload:not([hidden])', { timeout: 20000 });
        const offered = await page.evaluate(async () => {
          const a = document.getElementById('batchDownload');
          return { name: a.download, text: await (await fetch(a.href)).text() };
        });
        if (offered.text !== r.stdout) {
          throw new Error(`${f}: the page offers ${JSON.stringify(offered.text.slice(0, 300))}, ` +
                          `brevanto-size writes ${JSON.stringify(r.stdout.slice(0, 300))}`);
        }
        const told = await page.textContent('#batchStatus');
        if (!told.startsWith(f)) throw new Error(`${f}: the status says "${told}"`);
        await page.evaluate(() => (document.getElementById('batchDownload').hidden = true));
      }
    } finally {
      await context.close();
    }
  },

  // A CSV file dropped on the batch area, as a browser delivers a dragged file (dragenter,
  // dragover and drop carrying it, on an element inside the area), is sized in the page: the
  // file offered is, byte for byte, what brevanto-size --csv writes for the same file, and
  // nothing leaves the computer: after the drop the browser sends no request but a plain GET of
  // the site's own files, and the server receives nothing else. A file dropped on the window
  // instead is kept from the browser, which would leave the page to show it, and not sized.
  async drop(browser, url, { sizeBin, samplesDir, server }) {
    if (!sizeBin) throw new Error('no brevanto-size to compare with (BREVANTO_SIZE)');
    const { context, page } = await open(browser, url);
    const sent = [];
    context.on('request', (r) =>
      sent.push({ method: r.method(), url: r.url(), body: r.postData() }),
    );
    const dropOn = async (selector, name, bytes) => {
      await page.waitForSelector(selector);
      return page.evaluate(
        ({ selector, name, base64 }) => {
          const data = new DataTransfer();
          const content = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
          data.items.add(new File([content], name, { type: 'text/csv' }));
          const target = document.querySelector(selector);
          const taken = {};
          for (const type of ['dragenter', 'dragover', 'drop']) {
            const e = new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: data });
            target.dispatchEvent(e);
            taken[type] = e.defaultPrevented;
          }
          return taken;
        },
        { selector, name, base64: bytes.toString('base64') },
      );
    };
    try {
      const samples = fs.readdirSync(samplesDir).filter((n) => n.endsWith('.csv')).sort();
      for (const f of samples) {
        const file = path.join(samplesDir, f);
        const expected = spawnSync(sizeBin, [`--csv=${file}`], { encoding: 'buffer' }).stdout;
        const server0 = server.requests.length;
        sent.length = 0;
        const taken = await dropOn('#batchDrop label', f, fs.readFileSync(file));
        if (!taken.dragover || !taken.drop) {
          throw new Error(`${f}: the drop area did not take the file: ${JSON.stringify(taken)}`);
        }
        await page.waitForSelector('#batchDownload:not([hidden])', { timeout: 20000 });
        const offered = await page.evaluate(async () => {
          const a = document.getElementById('batchDownload');
          const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
          let binary = '';
          for (const b of bytes) binary += String.fromCharCode(b);
          const status = document.getElementById('batchStatus').textContent;
          return { name: a.download, base64: btoa(binary), status };
        });
        const got = Buffer.from(offered.base64, 'base64');
        if (!got.equals(expected)) {
          const show = (b) => JSON.stringify(b.toString('latin1').slice(0, 300));
          throw new Error(`${f}: the page offers ${show(got)}, brevanto-size writes ${show(expected)}`);
        }
        if (offered.name !== f.replace(/\.csv$/, '-sized.csv') || !offered.status.startsWith(f)) {
          throw new Error(`${f}: offered as "${offered.name}", the status says "${offered.status}"`);
        }
        const away = sent.filter(
          (r) =>
            !/^(blob|data):/.test(r.url) &&
            !(r.method === 'GET' && r.url.startsWith(url) && !r.body),
        );
        const received = server.requests
          .slice(server0)
          .filter((r) => r.method !== 'GET' || r.bodyBytes > 0);
        if (away.length || received.length) {
          throw new Error(
            `${f}: sent ${JSON.stringify(away)}; the server received ${JSON.stringify(received)}`,
          );
        }
        await page.evaluate(() => (document.getElementById('batchDownload').hidden = true));
      }
      const beside = await dropOn('#txtScfm', 'valves.csv', Buffer.from('tag,mode\n'));
      if (!beside.drop) {
        throw new Error(`a file dropped on the window was not refused: ${JSON.stringify(beside)}`);
      }
      const shown = await page.evaluate(() => document.getElementById('batchDownload').hidden);
      if (!shown) throw new Error('a file dropped on the window was sized');
    } finally {
      await context.close();
    }
  },

  // Once loaded, the page starts again with the network gone: the service worker serves it.
  async offline(browser, url) {
    const { context, page } = await open(browser, url);
    try {
      const registered = await page.evaluate(async () => {
        if (!('serviceWorker' in navigator)) return 'no service worker support';
        const r = await Promise.race([
          navigator.serviceWorker.ready.then(() => 'ready'),
          new Promise((res) => setTimeout(() => res('no service worker within 10 s'), 10000)),
        ]);
        return r;
      });
      if (registered !== 'ready') throw new Error(registered);
      await context.setOffline(true);
      await page.reload();
      await page.evaluate(() => window.brevanto.ready);
      await typeInto(page, 'txtScfm', '100');
      const m3 = await page.inputValue('#txtM3min');
      if (m3 !== '2.83') throw new Error(`offline, 100 SCFM shows ${m3} m3/min`);
    } finally {
      await context.close();
    }
  },

  // A new build of the site is taken. A copy of the site is loaded (its worker keeps it), then
  // changed as a new build changes it: the page started again still shows the kept copy; once
  // the new files' digest is written into sw.js (stamp-site.cmake, as make web does) the
  // browser finds a new worker, which takes over, and the next start shows the new build.
  async update(browser, url, { siteDir }) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brevanto-site-'));
    fs.cpSync(siteDir, dir, { recursive: true });
    const copy = await serve(dir);
    const context = await browser.newContext({ locale: 'en-US' });
    const within = (promise, what) =>
      Promise.race([
        promise,
        new Promise((_, reject) =>
          setTimeout(() => reject(new Error(`no ${what} within 10 s`)), 10000),
        ),
      ]);
    try {
      const page = await context.newPage();
      page.on('dialog', (d) => d.accept());
      const start = async () => {
        await page.evaluate(() => window.brevanto.ready);
        return page.evaluate(() => document.querySelector('meta[name="brevanto-build"]') !== null);
      };
      await page.goto(copy.url);
      await start();
      await within(
        page.evaluate(() => navigator.serviceWorker.ready.then(() => true)),
        'service worker',
      );
      const index = path.join(dir, 'index.html');
      const marker = '<meta name="brevanto-build" content="2">';
      fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<head>', '<head>\n' + marker));
      await page.reload();
      if (await start()) {
        throw new Error('a start showed the changed file before its build was named');
      }
      const stamp = path.join(__dirname, '..', 'stamp-site.cmake');
      execFileSync('cmake', [`-DSITE_DIR=${dir}`, '-P', stamp]);
      // The browser looks for a new worker when the page is opened; asked here at once.
      await within(
        page.evaluate(async () => {
          const taken = new Promise((r) =>
            navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }),
          );
          await (await navigator.serviceWorker.getRegistration()).update();
          await taken;
          return true;
        }),
        'new service worker',
      );
      await page.reload();
      if (!(await start())) {
        throw new Error('the start after the new build still shows the old one');
      }
    } finally {
      await context.close();
      await copy.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  },
};

module.exports = { checks };

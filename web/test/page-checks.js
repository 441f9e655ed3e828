// Checks of the page beyond the boxes' states: what a screen reader finds, and the start offline.
'use strict';
const { execFileSync } = require('child_process');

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
};

module.exports = { checks };

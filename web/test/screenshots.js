// Pictures of the page in headless Chromium, to look at (text clipped, boxes overlapping): at the
// start, after a calculation, with the choked-flow caution (the dialog's text printed beside, as
// a browser's own dialog is no part of the page's picture), with the About menu open and with
// the help open.
// Usage: node screenshots.js SITE_DIR OUT_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { serve } = require('./server');
const { launch } = require('./browser');

const [siteDir, outDir] = process.argv.slice(2);
if (!siteDir || !outDir) {
  console.error('usage: node screenshots.js SITE_DIR OUT_DIR');
  process.exit(2);
}

async function typeInto(page, box, keys) {
  await page.click('#' + box);
  await page.keyboard.press('Control+a');
  await page.keyboard.type(keys);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve(siteDir);
  const browser = await launch();
  try {
    const viewport = { width: 900, height: 900 };
    const context = await browser.newContext({ locale: 'en-US', viewport });
    const page = await context.newPage();
    const dialogs = [];
    page.on('dialog', async (d) => {
      dialogs.push(d.message());
      await d.accept();
    });
    const shot = async (name) => {
      const file = path.join(outDir, name + '.png');
      await page.screenshot({ path: file, fullPage: true });
      console.log(file);
    };
    await page.goto(server.url);
    await page.evaluate(() => window.brevanto.ready);
    await page.evaluate(() => document.fonts.ready);
    await shot('1-start');

    await page.click('#rbCV');
    await typeInto(page, 'txtScfm', '100');
    await typeInto(page, 'txtPsi', '100');
    await typeInto(page, 'txtPdPsi', '10');
    await page.click('#btnCalc');
    await shot('2-calculated');

    await typeInto(page, 'txtPsi', '20');
    await typeInto(page, 'txtPdPsi', '18');
    await page.click('#btnCalc');
    await shot('3-caution');
    console.log('  dialogs: ' + JSON.stringify(dialogs));

    await page.click('#mnuAbout');
    await shot('4-about-menu');
    await page.keyboard.press('Escape');

    await page.keyboard.press('F1');
    await page.waitForSelector('#frmHelp[open]');
    await shot('5-help');
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});

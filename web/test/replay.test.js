// The page in headless Chromium, held to the native driver step by step: every action script of
// web/replay/scripts is replayed with real keys and clicks, and after every action each edit
// box's text, read-only state, background and font colour, and the dialogs shown, must be what
// brevanto-replay writes for the same action. A script fails at its first difference. Then the
// accessibility tree: the boxes named as on the desktop, a live region that tells the result,
// CSV files chosen and dropped, the page started again offline from its service worker, and a
// new build of the site taken (page-checks.js).
//
// Usage: node replay.test.js SITE_DIR BREVANTO_REPLAY SCRIPTS_DIR [NAME...]
// NAME picks scripts (without .jsonl) or checks (accessibility, batch, drop, offline, update);
// BREVANTO_SIZE names the native brevanto-size the batch checks compare with.
'use strict';
const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { serve } = require('./server');
const { launch } = require('./browser');

const [siteDir, replayBin, scriptsDir, ...only] = process.argv.slice(2);
if (!siteDir || !replayBin || !scriptsDir) {
  console.error('usage: node replay.test.js SITE_DIR BREVANTO_REPLAY SCRIPTS_DIR [NAME...]');
  process.exit(2);
}

function readScript(file) {
  const actions = [];
  fs.readFileSync(file, 'utf8')
    .split('\n')
    .forEach((line, i) => {
      const t = line.trim();
      if (t === '' || t.startsWith('#')) return;
      actions.push({ line: i + 1, ...JSON.parse(t) });
    });
  return actions;
}

// The driver's dump, by step: {boxes: [line...], alerts: [text...]}.
function nativeSteps(file) {
  const out = execFileSync(replayBin, [file], { encoding: 'utf8' });
  const steps = [];
  for (const line of out.split('\n')) {
    if (!line) continue;
    const o = JSON.parse(line);
    const s = (steps[o.step] = steps[o.step] || { boxes: [], alerts: [] });
    if ('alert' in o) s.alerts.push(o.alert);
    else s.boxes.push(o);
  }
  return steps;
}

// What the page shows of the boxes, in the same form as the driver's lines.
function pageBoxes(page, step, names) {
  return page.evaluate(
    ({ step, names }) =>
      names.map((name) => {
        const el = document.getElementById(name);
        if (!el) return { step, box: name, missing: true };
        return {
          step,
          box: name,
          text: el.value,
          readOnly: el.readOnly,
          background: el.style.backgroundColor,
          color: el.style.color,
        };
      }),
    { step, names },
  );
}

async function openPage(context, url) {
  const page = await context.newPage();
  const session = { page, alerts: [], errors: [] };
  page.on('dialog', async (d) => {
    session.alerts.push(d.message());
    await d.accept();
  });
  page.on('pageerror', (e) => session.errors.push(String(e)));
  await page.goto(url);
  await page.evaluate(() => window.brevanto.ready);
  return session;
}

async function act(session, a) {
  const { page } = session;
  if ('type' in a || 'focus' in a) {
    await page.click('#' + (a.type || a.focus));
    await page.keyboard.press('End');
    if ('keys' in a) await page.keyboard.type(a.keys);
  } else if ('keys' in a) {
    await page.keyboard.type(a.keys);
  } else if ('key' in a) {
    await page.keyboard.press(a.key);
  } else if ('paste' in a) {
    await page.evaluate((t) => navigator.clipboard.writeText(t), a.paste);
    await page.keyboard.press('Control+v');
  } else if ('click' in a) {
    await page.click('#' + a.click);
  } else if ('reload' in a) {
    await page.reload();
    await page.evaluate(() => window.brevanto.ready);
  } else {
    throw new Error(`line ${a.line}: no action`);
  }
  // Dialogs are reported to the test after the action's events; let them arrive.
  await page.evaluate(() => new Promise((r) => setTimeout(r, 0)));
}

function describe(a) {
  const { line, ...rest } = a;
  return `line ${line} ${JSON.stringify(rest)}`;
}

// Compares one step; returns the first difference as text, or null.
function firstDifference(expected, shown, alerts) {
  for (let i = 0; i < expected.boxes.length; ++i) {
    const e = JSON.stringify(expected.boxes[i]);
    const s = JSON.stringify(shown[i]);
    if (e !== s) return `  native: ${e}\n  page:   ${s}`;
  }
  // A dialog's line breaks are the model's CR LF; the browser hands its dialogs' texts over
  // with LF alone.
  const lf = (texts) => JSON.stringify(texts.map((t) => t.replace(/\r\n/g, '\n')));
  const e = lf(expected.alerts);
  const s = lf(alerts);
  if (e !== s) return `  native dialogs: ${e}\n  page dialogs:   ${s}`;
  return null;
}

async function replayScript(browser, url, file) {
  const actions = readScript(file);
  const steps = nativeSteps(file);
  const names = steps[0].boxes.map((b) => b.box);
  let locale = 'en-US';
  if (actions.length && 'locale' in actions[0]) locale = actions.shift().locale;
  const context = await browser.newContext({ locale });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url });
  try {
    const session = await openPage(context, url);
    const check = async (step, action) => {
      const shown = await pageBoxes(session.page, step, names);
      const alerts = session.alerts.splice(0);
      const diff = firstDifference(steps[step], shown, alerts);
      if (diff) {
        const where = action ? `after ${describe(action)}` : 'at the start';
        return `step ${step}, ${where}:\n${diff}`;
      }
      if (session.errors.length) return `step ${step}: page error ${session.errors.join('; ')}`;
      return null;
    };
    let diff = await check(0, null);
    let step = 0;
    for (const a of actions) {
      if (diff) break;
      if ('expect' in a) continue;
      await act(session, a);
      diff = await check(++step, a);
    }
    return { steps: step + 1, diff };
  } finally {
    await context.close();
  }
}

async function main() {
  const server = await serve(siteDir);
  const browser = await launch();
  let failed = 0;
  try {
    const files = fs
      .readdirSync(scriptsDir)
      .filter((f) => f.endsWith('.jsonl'))
      .filter((f) => only.length === 0 || only.includes(path.basename(f, '.jsonl')))
      .sort();
    for (const f of files) {
      const r = await replayScript(browser, server.url, path.join(scriptsDir, f));
      if (r.diff) {
        ++failed;
        console.log(`FAIL ${f}: ${r.diff}`);
      } else {
        console.log(`ok   ${f}: ${r.steps} steps identical`);
      }
    }
    for (const [name, check] of Object.entries(require('./page-checks').checks)) {
      if (only.length && !only.includes(name)) continue;
      try {
        await check(browser, server.url, {
          server,
          siteDir,
          replayBin,
          scriptsDir,
          sizeBin: process.env.BREVANTO_SIZE,
          samplesDir: path.join(__dirname, '..', 'batch', 'samples'),
        });
        console.log(`ok   ${name}`);
      } catch (e) {
        ++failed;
        console.log(`FAIL ${name}: ${e.message}`);
      }
    }
  } finally {
    await browser.close();
    await server.close();
  }
  console.log(failed ? `${failed} failed` : 'all passed');
  process.exitCode = failed ? 1 : 0;
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});

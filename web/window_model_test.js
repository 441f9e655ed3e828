// The page's module under node: the program driven through the page's events with a recording
// host in place of the browser, checking what the page is told and what the module asks of it.
// Usage: node --no-experimental-fetch window_model_test.js BUILD/web/brevanto_page.js
'use strict';
const path = require('path');
const factory = require(path.resolve(process.argv[2]));

// A host that records what the module asks of the browser; its storage is a map of texts.
function makeHost(storage = new Map(), options = {}) {
  const host = {
    storage,
    alerts: [],
    opened: [],
    titles: [],
    terminated: 0,
    abouts: [],
    changes: [],
    announcements: [],
    alert(text) {
      host.alerts.push(text);
    },
    open(url) {
      host.opened.push(url);
      return true;
    },
    setTitle(title) {
      host.titles.push(title);
    },
    terminate() {
      host.terminated++;
    },
    about(version) {
      host.abouts.push(version);
    },
    storageRead(key) {
      if (!storage.has(key)) return null;
      try {
        const v = JSON.parse(storage.get(key));
        return v && typeof v === 'object' && !Array.isArray(v) ? v : false;
      } catch (e) {
        return false;
      }
    },
    storageWrite(key, values) {
      if (options.full) return false;
      storage.set(key, JSON.stringify(values));
      return true;
    },
    changed(handle, change, state) {
      host.changes.push({ handle, change, state });
    },
    announce(handle, message) {
      host.announcements.push(message);
    },
  };
  return host;
}

const failures = [];
let checks = 0;
function expect(what, shown, expected) {
  ++checks;
  if (JSON.stringify(shown) !== JSON.stringify(expected)) {
    failures.push(`${what}: got ${JSON.stringify(shown)}, expected ${JSON.stringify(expected)}`);
  }
}

const KEY = 'brevanto.Corvane\\web';

factory().then((M) => {
  function open(host, decimal = '.') {
    const page = new M.Page(host, decimal);
    const h = (id) => {
      const handle = page.handleOf(id);
      if (handle < 0) throw new Error('no component ' + id);
      return handle;
    };
    const type = (id, keys) => {
      const box = h(id);
      page.select(box, page.state(box).text.length, 0);
      for (const ch of keys) page.typeChar(box, ch === '\b' ? 8 : ch.codePointAt(0));
    };
    const text = (id) => page.state(h(id)).text;
    return { page, h, type, text };
  }

  // --- The key filter and the linked boxes, typed key by key -------------------------------
  const typing = [
    // [decimal key of the language, mode, box, keys, expected texts]
    ['.', 'rbCV', 'txtScfm', '100', { txtScfm: '100', txtM3min: '2.83', txtLpm: '2832.00', txtLps: '47.20' }],
    ['.', 'rbCV', 'txtScfm', '1.2345', { txtScfm: '1.23' }],
    ['.', 'rbCV', 'txtScfm', '.5', { txtScfm: '0.5' }],
    ['.', 'rbCV', 'txtScfm', 'a1-b', { txtScfm: '1' }],
    ['.', 'rbCV', 'txtScfm', '12\b3', { txtScfm: '13' }],
    ['.', 'rbCV', 'txtC', '-5', { txtC: '-5' }],
    ['.', 'rbCV', 'txtPsi', '-5', { txtPsi: '5' }],
    // The language's decimal key types the point; in a point language the comma is refused.
    [',', 'rbCV', 'txtScfm', '20,5', { txtScfm: '20.5' }],
    ['.', 'rbCV', 'txtScfm', '20,5', { txtScfm: '205' }],
    // A result box is read-only: typing leaves it.
    ['.', 'rbFlow', 'txtScfm', '12', { txtScfm: '' }],
  ];
  for (const [decimal, mode, box, keys, expected] of typing) {
    const host = makeHost();
    const p = open(host, decimal);
    p.page.click(p.h(mode));
    p.page.userEdit(p.h(box), '', 0);
    p.type(box, keys);
    for (const [id, want] of Object.entries(expected)) {
      expect(`${mode} ${box} typed ${JSON.stringify(keys)} (key '${decimal}'): ${id}`, p.text(id), want);
    }
    expect(`no dialog typing ${keys}`, host.alerts, []);
    p.page.delete();
  }

  // --- Every change the model makes reaches the page, with the state it left -----------------
  {
    const host = makeHost();
    const p = open(host);
    p.page.click(p.h('rbCV'));
    host.changes.length = 0;
    p.type('txtScfm', '7');
    for (const id of ['txtScfm', 'txtM3min', 'txtLpm', 'txtLps']) {
      const told = host.changes.filter((c) => c.handle === p.h(id) && c.change === 'Text');
      expect(`${id} told of its text`, told.length > 0, true);
      if (told.length) expect(`${id} last told text`, told[told.length - 1].state.text, p.text(id));
    }
    // Switching the mode restyles the frames: the flow boxes become the result.
    host.changes.length = 0;
    p.page.click(p.h('rbFlow'));
    const scfm = p.page.state(p.h('txtScfm'));
    expect('flow result read-only', scfm.readOnly, true);
    expect('flow result background', scfm.background, 'rgb(239, 239, 239)');
    expect('flow result colour', scfm.fontColor, 'rgb(0, 0, 255)');
    expect('flow result description', scfm.description, 'result');
    const cv = p.page.state(p.h('txtCv'));
    expect('CV input editable', [cv.readOnly, cv.background, cv.fontColor], [false, 'rgb(255, 255, 255)', 'rgb(0, 0, 0)']);
    for (const change of ['ReadOnly', 'Background', 'FontColor', 'Checked']) {
      expect(`told ${change}`, host.changes.some((c) => c.change === change), true);
    }
    p.page.delete();
  }

  // --- Calculate: the result announced, the caution a dialog --------------------------------
  {
    const host = makeHost();
    const p = open(host);
    p.page.click(p.h('rbCV'));
    p.page.click(p.h('btnClear'));
    p.type('txtScfm', '20');
    p.type('txtPsi', '100');
    p.type('txtPdPsi', '10');
    p.page.focus(p.h('txtPdPsi'));
    p.page.formKey(p.h('frmCorvane'), 'Enter'); // Enter in a box is Calculate
    const cv = p.text('txtCv');
    expect('CV calculated', cv.length > 0, true);
    expect('result announced', host.announcements, ['result: Coefficient, CV ' + cv]);
    expect('no caution below half the inlet', host.alerts, []);
    // Enter outside a box calculates nothing more.
    p.page.focus(p.h('btnClear'));
    p.page.formKey(p.h('frmCorvane'), 'Enter');
    expect('Enter on a button is not Calculate', host.announcements.length, 1);

    p.page.click(p.h('btnClear'));
    p.type('txtScfm', '20');
    p.type('txtPsi', '30');
    p.type('txtPdPsi', '25');
    p.page.click(p.h('btnCalc'));
    expect('one caution', host.alerts.length, 1);
    expect('caution names choked flow, lines as the page writes them',
      /choked flow/i.test(host.alerts[0] || '') && !/\r/.test(host.alerts[0] || ''), true);
    expect('percentage red', p.page.state(p.h('txtPercent')).fontColor, 'rgb(255, 0, 0)');
    p.page.delete();
  }

  // --- Settings: the whole set, merged into the key as it is saved now ------------------------
  {
    const storage = new Map([[KEY, JSON.stringify({ other: 'kept' })]]);
    const host = makeHost(storage);
    const p = open(host);
    p.page.click(p.h('rbPd'));
    p.type('txtScfm', '30');
    p.page.shutdown();
    const saved = JSON.parse(storage.get(KEY));
    expect('saved mode', saved.calcType, 'pd');
    expect('saved flow', saved.scfm, '30');
    expect('saved the whole set', Object.keys(saved).sort(), ['calcType', 'cv', 'degf', 'other', 'pdpsi', 'psi', 'scfm', 'sg']);
    expect('shutdown saved once', host.alerts, []);
    p.page.delete();

    // The next start reads them back.
    const again = open(makeHost(storage));
    expect('mode back', again.page.state(again.h('rbPd')).checked, true);
    expect('flow back', again.text('txtScfm'), '30.00');
    again.page.delete();
  }
  {
    // Another page saved meanwhile: the one that saves last leaves its whole set.
    const storage = new Map();
    const a = open(makeHost(storage));
    const b = open(makeHost(storage));
    a.type('txtSg', '\b\b\b\b2');
    a.page.saveSettings();
    b.page.saveSettings();
    expect('last saver wins the whole set', JSON.parse(storage.get(KEY)).sg, '1.00');
    a.page.delete();
    b.page.delete();
  }
  // (An error's text ending in a quote takes no full stop, as in the desktop's error box.)
  const storeCases = [
    // [stored text, host options, alert expected at start, alert expected at the end, left as is]
    ['not json', {}, [], ["Failed to set data for 'calcType'"], true],
    ['[1,2]', {}, [], ["Failed to set data for 'calcType'"], true],
    [JSON.stringify({ scfm: 5 }), {}, ["Invalid data type for 'scfm'"], [], false],
    [null, { full: true }, [], ["Failed to set data for 'calcType'"], false],
  ];
  for (const [stored, options, atStart, atEnd, leftAsIs] of storeCases) {
    const storage = new Map(stored === null ? [] : [[KEY, stored]]);
    const host = makeHost(storage, options);
    const p = open(host);
    expect(`store ${stored}: start`, host.alerts, atStart);
    host.alerts.length = 0;
    p.type('txtScfm', '1');
    p.page.shutdown();
    expect(`store ${stored}: end`, host.alerts, atEnd);
    if (leftAsIs) expect(`store ${stored}: left as it is`, storage.get(KEY), stored);
    p.page.delete();
  }

  // --- Links: only http(s) with a host and mailto with an address ----------------------------
  const links = [
    ['http:\\\\go.tarnwick.example', 'http://go.tarnwick.example'],
    ['  https://go.tarnwick.example/a?b=1  ', 'https://go.tarnwick.example/a?b=1'],
    ['mailto:tw@tarnwick.example', 'mailto:tw@tarnwick.example'],
    ['HTTPS://X.example', 'https://X.example'],
    ['javascript:alert(1)', ''],
    ['file:///etc/passwd', ''],
    ['http://', ''],
    ['http:go.example', ''],
    ['mailto:', ''],
    ['https://a.example/"><x', ''],
    ['https://a b.example', ''],
    ['go.tarnwick.example', ''],
  ];
  for (const [target, url] of links) expect(`link ${target}`, M.linkUrl(target), url);
  {
    const host = makeHost();
    const p = open(host);
    p.page.click(p.h('lblWeblink'));
    p.page.click(p.h('lblEmailLink'));
    p.page.openLink('javascript:alert(1)');
    expect('links opened', host.opened, ['http://go.tarnwick.example', 'mailto:tw@tarnwick.example']);
    p.page.delete();
  }

  // --- Keys, menus, viewers and Exit ----------------------------------------------------------
  {
    const host = makeHost();
    const p = open(host);
    const main = p.h('frmCorvane');
    const ids = (handles) => handles.map((x) => p.page.describe()[x].id);
    expect('tab order', ids(p.page.tabChain(main)), [
      'rbFlow', 'rbCV', 'rbPd', 'txtScfm', 'txtM3min', 'txtLpm', 'txtLps', 'txtCv', 'txtKpa',
      'txtPsi', 'txtSg', 'txtC', 'txtF', 'txtPdKpa', 'txtPdPsi', 'txtPercent', 'btnCalc',
      'btnClear', 'btnExit',
    ]);
    const help = p.h('frmHelp');
    p.page.formKey(main, 'F1');
    expect('F1 shows the help', p.page.state(help).visible, true);
    const runs = p.page.richText(p.h('frmHelp-rtfHelp')).runs;
    const body = runs.filter((r) => r.text !== '\n');
    expect('help has text', body.length > 10, true);
    expect('help headings blue and larger', body.some((r) => r.color === 'rgb(0, 0, 255)' && r.points > body[body.length - 1].points), true);
    const holder = p.page.describe()[p.h('frmHelp-txtFocus')];
    expect('help focus holder under its text', p.page.describe()[holder.coveredBy].id, 'frmHelp-rtfHelp');
    expect('help tab stops', ids(p.page.tabChain(help)), ['frmHelp-rtfHelp']);
    p.page.formKey(help, 'Escape');
    expect('Escape closes the help', p.page.state(help).visible, false);
    p.page.formKey(main, 'Escape');
    expect('Escape leaves the main window', p.page.state(main).visible, true);

    p.page.click(p.h('mnuGlossary'));
    expect('glossary shown', p.page.state(p.h('frmGloss')).visible, true);
    p.page.closeForm(p.h('frmGloss'));
    expect('glossary closed', p.page.state(p.h('frmGloss')).visible, false);
    p.page.click(p.h('mnuAboutProgram'));
    expect('about asked with the version', host.abouts.length === 1 && /^\d+\.\d+/.test(host.abouts[0]), true);
    p.page.click(p.h('mnuEmailLink'));
    expect('mail item', host.opened, ['mailto:author@tarnwick.example']);
    const bar = p.page.describe().filter((d) => d.kind === 'MenuItem' && d.parent === p.h('mnuMain'));
    expect('menus', bar.map((d) => d.state.caption), ['About', 'Contact', 'Help']);

    expect('title', host.titles, ['Brevanto - Air & Gas valve sizing calculator']);
    p.page.click(p.h('btnExit'));
    expect('Exit asks the page to end', host.terminated, 1);
    p.page.formKey(main, 'CtrlQ');
    expect('Ctrl+Q as Exit', host.terminated, 2);
    p.page.delete();
  }

  console.log(`${checks - failures.length} of ${checks} checks passed`);
  for (const f of failures) console.log('FAILED ' + f);
  process.exitCode = failures.length ? 1 : 0;
});

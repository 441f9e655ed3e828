// Brevanto's page: draws the components of the program's windows (the module brevanto_page, the
// same C++ model as the desktop's) and feeds the page's events to them. The model decides; the
// page only draws what it is told and forwards what the user does:
//   - typed characters and Backspace go to the model's key filter (Page.typeChar), never
//     straight into a box; other edits (Delete, cut, paste, undo, drop) are done by the browser
//     and reach the model as one edit (Page.userEdit), as on the desktop;
//   - caret and selection moves are pushed to the model before each key, so the filter sees them;
//   - whatever the model changes arrives through host.changed and is shown at once.
'use strict';

(function () {
  const brevanto = (window.brevanto = window.brevanto || {});
  let resolveReady;
  let rejectReady;
  brevanto.ready = new Promise((resolve, reject) => {
    resolveReady = resolve;
    rejectReady = reject;
  });

  // The window is drawn in its two fonts only (font-display: block): both are asked for now,
  // beside the module, where the bold one would be asked for only once the built window is
  // first laid out.
  if (document.fonts && document.fonts.load) {
    for (const font of ['13px Tahoma', 'bold 13px Tahoma']) {
      document.fonts.load(font).catch(() => {});
    }
  }

  const app = document.getElementById('app');
  // Nothing is drawn before the window, unless its start takes long (a slow network): the
  // first frame with text is the window's, so the text's first layout is done once, for it.
  setTimeout(() => {
    const loading = document.getElementById('loading');
    if (!page && loading) loading.hidden = false;
  }, 300);
  const closedView = document.getElementById('closed');
  const announcer = document.getElementById('announcer');

  let Module = null;
  let page = null;
  let comps = []; // by handle: the description from Page.describe(), with .el
  let mainForm = -1;
  let applying = 0; // > 0 while the page is set from the model
  let userEditing = -1; // the box whose user edit is being run, or -1
  const pendingRich = new Set();

  // The character the user's language writes between the whole number and its fraction. Asking
  // Intl the first time is slow (its locale data is loaded), so the window starts without it and
  // the model learns it once the page is idle, or before the first typed character if that
  // comes first; again when the user's languages change.
  let decimal = null; // the key, once asked
  let decimalTold = false; // whether the running model has it
  function decimalKey() {
    if (decimal === null) decimal = askDecimalKey();
    return decimal;
  }
  function tellDecimalKey() {
    if (decimalTold || !page) return;
    decimalTold = true;
    run(() => page.setDecimalKey(decimalKey()));
  }
  window.addEventListener('languagechange', () => {
    decimal = null;
    decimalTold = false;
    whenIdle(tellDecimalKey);
  });
  function whenIdle(action) {
    if (window.requestIdleCallback) window.requestIdleCallback(action, { timeout: 1000 });
    else setTimeout(action, 200);
  }
  // After the next frame is drawn: nothing of the first frame waits for the action.
  function afterNextFrame(action) {
    requestAnimationFrame(() => setTimeout(action, 0));
  }

  function askDecimalKey() {
    try {
      const language = (navigator.languages && navigator.languages[0]) || navigator.language;
      const part = new Intl.NumberFormat(language)
        .formatToParts(1.5)
        .find((p) => p.type === 'decimal');
      return part ? part.value : '.';
    } catch (e) {
      return '.';
    }
  }

  // --- The host: what the model asks of the browser ---------------------------------------

  const host = {
    alert(text) {
      window.alert(text);
    },
    open(url) {
      if (/^mailto:/i.test(url)) {
        const a = document.createElement('a');
        a.href = url;
        a.rel = 'noopener';
        a.click();
      } else {
        window.open(url, '_blank', 'noopener');
      }
      return true;
    },
    setTitle(title) {
      document.title = title;
    },
    terminate() {
      // As on the desktop, the program ends after the current event.
      setTimeout(endProgram, 0);
    },
    about(version) {
      showAbout(version);
    },
    // The saved values of one key: an object, null when there are none, false when the store
    // cannot be used or does not hold an object there (the key is then left as it is).
    storageRead(key) {
      try {
        const text = window.localStorage.getItem(key);
        if (text === null) return null;
        const values = JSON.parse(text);
        return values && typeof values === 'object' && !Array.isArray(values) ? values : false;
      } catch (e) {
        return false;
      }
    },
    storageWrite(key, values) {
      try {
        window.localStorage.setItem(key, JSON.stringify(values));
        return true;
      } catch (e) {
        return false;
      }
    },
    // These run inside the model's event: a fault of the page's drawing must not unwind
    // through the model (its handlers would not finish), so it is only reported.
    changed(handle, change, state) {
      try {
        applyChange(handle, change, state);
      } catch (e) {
        console.error('Brevanto: drawing', handle, change, e);
      }
    },
    announce(handle, message) {
      try {
        announce(message);
      } catch (e) {
        console.error('Brevanto: announcing', e);
      }
    },
  };

  // A message said twice in a row is said again: the region's text changes either way.
  let announceToggle = false;
  function announce(message) {
    announceToggle = !announceToggle;
    announcer.textContent = message + (announceToggle ? '\u00a0' : '');
  }

  // --- Drawing --------------------------------------------------------------------------------

  function px(n) {
    return n + 'px';
  }

  function applyFont(el, font) {
    const family =
      font.name.toLowerCase() === 'arial'
        ? 'Arial, "Liberation Sans", Tahoma, sans-serif'
        : `"${font.name}", Tahoma, sans-serif`;
    el.style.fontFamily = family;
    el.style.fontSize = px(font.px);
    el.style.fontWeight = font.bold ? 'bold' : 'normal';
    el.style.textDecoration = font.underline ? 'underline' : 'none';
  }

  function place(el, d) {
    el.style.left = px(d.left);
    el.style.top = px(d.top);
    el.style.width = px(d.width);
    el.style.height = px(d.height);
  }

  // A caption with the menu's mnemonic letter marked: "&Help" or the first letter not taken.
  function mnemonicOf(caption, taken) {
    const amp = caption.indexOf('&');
    if (amp >= 0 && amp + 1 < caption.length) {
      return { text: caption.slice(0, amp) + caption.slice(amp + 1), at: amp };
    }
    for (let i = 0; i < caption.length; ++i) {
      const letter = caption[i].toLowerCase();
      if (!/[\p{L}\p{N}]/u.test(letter) || taken.includes(letter)) continue;
      taken.push(letter);
      return { text: caption, at: i };
    }
    return { text: caption, at: -1 };
  }

  function captionWithMnemonic(el, caption, at) {
    el.textContent = '';
    if (at < 0) {
      el.textContent = caption;
      return;
    }
    el.append(caption.slice(0, at));
    const u = document.createElement('span');
    u.className = 'mnemonic';
    u.textContent = caption[at];
    el.append(u, caption.slice(at + 1));
  }

  function makeElement(d) {
    let el;
    switch (d.kind) {
      case 'Panel':
        el = document.createElement('div');
        el.className = 'panel bevel-' + d.bevel;
        el.style.backgroundColor = d.color;
        break;
      case 'Bevel':
        el = document.createElement('div');
        el.className = 'bevel bevel-' + d.bevel + ' shape-' + d.shape;
        el.setAttribute('aria-hidden', 'true');
        break;
      case 'Label': {
        el = document.createElement('div');
        el.className = 'label align-' + d.alignment;
        const text = document.createElement('span');
        text.className = 'caption';
        el.append(text);
        el.style.color = d.font.color;
        const parent = comps[d.parent];
        if (!d.transparent && parent && parent.color !== d.color) {
          el.style.backgroundColor = d.color;
        }
        if (d.decorative) el.setAttribute('aria-hidden', 'true');
        if (d.clickable) {
          // Reached by a screen reader (and Enter), not by Tab: the tab order is the window's.
          el.setAttribute('role', 'link');
          el.tabIndex = -1;
          el.classList.add('link');
          el.addEventListener('click', () => run(() => page.click(d.handle)));
          el.addEventListener('keydown', (e) => {
            if (e.key === 'Enter') run(() => page.click(d.handle));
          });
        }
        break;
      }
      case 'Image':
        el = document.createElement('img');
        el.className = 'image';
        el.alt = '';
        el.src = 'images/' + d.resource.replace(/^.*\//, '');
        el.setAttribute('aria-hidden', 'true');
        break;
      case 'RadioButton': {
        el = document.createElement('input');
        el.type = 'radio';
        el.name = 'group-' + d.parent;
        el.addEventListener('change', () => {
          if (el.checked && !applying) run(() => page.click(d.handle));
        });
        break;
      }
      case 'Button':
        el = document.createElement('button');
        el.type = 'button';
        el.className = 'button';
        el.addEventListener('click', () => run(() => page.click(d.handle)));
        break;
      case 'Edit':
        el = document.createElement('input');
        el.type = 'text';
        el.className = 'edit';
        el.autocomplete = 'off';
        el.spellcheck = false;
        el.setAttribute('autocapitalize', 'off');
        if (d.accessibleName) el.setAttribute('aria-label', d.accessibleName);
        wireEdit(el, d);
        if (d.coveredBy >= 0) {
          // A focus holder under another component: never drawn, never read.
          el.hidden = true;
          el.setAttribute('aria-hidden', 'true');
          el.tabIndex = -1;
        }
        break;
      case 'RichEdit':
        el = document.createElement('div');
        el.className = 'rich';
        el.tabIndex = 0;
        el.setAttribute('role', 'document');
        break;
      default:
        el = document.createElement('div');
        break;
    }
    el.id = d.id;
    el.dataset.handle = d.handle;
    return el;
  }

  // A radio button is its input inside a label of the component's bounds.
  function frameOf(d) {
    if (d.kind !== 'RadioButton') return d.el;
    const label = document.createElement('label');
    label.className = 'radio';
    label.style.color = d.font.color;
    const caption = document.createElement('span');
    caption.className = 'caption';
    label.append(d.el, caption);
    return label;
  }

  // The components by their parent's handle, in the order of the description.
  function childrenByParent() {
    const children = new Map();
    for (const c of comps) {
      if (!children.has(c.parent)) children.set(c.parent, []);
      children.get(c.parent).push(c);
    }
    return children;
  }

  function buildChildren(d, container, children) {
    for (const c of children.get(d.handle) || []) {
      if (c.kind === 'MenuItem') continue;
      c.el = makeElement(c);
      c.frame = frameOf(c);
      c.frame.classList.add('component');
      place(c.frame, c);
      applyFont(c.frame, c.font);
      container.append(c.frame);
      buildChildren(c, c.el.tagName === 'INPUT' ? c.frame : c.el, children);
    }
  }

  function buildMainWindow(d, children) {
    const win = document.createElement('div');
    win.className = 'window';
    win.setAttribute('role', 'region'); // named by the window's caption
    win.id = d.id;
    win.dataset.handle = d.handle;
    applyFont(win, d.font);
    const title = document.createElement('h1');
    title.className = 'titlebar';
    win.append(title);
    d.title = title;
    if (d.menu >= 0) win.append(buildMenuBar(comps[d.menu]));
    const client = document.createElement('div');
    client.className = 'client';
    client.style.width = px(d.clientWidth);
    client.style.height = px(d.clientHeight);
    client.style.backgroundColor = d.color;
    win.append(client);
    d.el = win;
    d.client = client;
    buildChildren(d, client, children);
    return win;
  }

  // A viewer is a window of its own on the desktop: here a dialog that does not block the page.
  function buildViewer(d, children) {
    const dlg = document.createElement('dialog');
    dlg.className = 'viewer';
    dlg.id = d.id;
    dlg.dataset.handle = d.handle;
    dlg.style.width = px(d.outerWidth || d.clientWidth);
    dlg.style.height = px(d.outerHeight || d.clientHeight);
    applyFont(dlg, d.font);
    const bar = document.createElement('div');
    bar.className = 'viewer-bar';
    const title = document.createElement('h2');
    title.className = 'viewer-title';
    title.id = d.id + '-title';
    const close = document.createElement('button');
    close.type = 'button';
    close.className = 'viewer-close';
    close.setAttribute('aria-label', 'Close');
    close.textContent = '\u00d7';
    close.addEventListener('click', () => run(() => page.closeForm(d.handle)));
    bar.append(title, close);
    dlg.setAttribute('aria-labelledby', title.id);
    const client = document.createElement('div');
    client.className = 'viewer-client';
    client.style.backgroundColor = d.color;
    dlg.append(bar, client);
    dlg.addEventListener('cancel', (e) => e.preventDefault());
    d.el = dlg;
    d.title = title;
    d.client = client;
    // Laid out as on the desktop: components aligned to the top first, then the one that fills
    // the rest; others keep their bounds (they are focus holders, not drawn).
    for (const c of children.get(d.handle) || []) {
      c.el = makeElement(c);
      c.frame = c.el;
      applyFont(c.el, c.font);
      if (c.align === 'top') {
        c.el.classList.add('align-top');
        c.el.style.height = px(c.height);
        if (c.kind === 'Label') c.el.style.color = c.font.color;
      } else if (c.align === 'client') {
        c.el.classList.add('align-client');
      }
      client.append(c.el);
    }
    const order = { top: 0, client: 1, none: 2 };
    [...client.children]
      .sort((a, b) => order[comps[a.dataset.handle].align] - order[comps[b.dataset.handle].align])
      .forEach((el) => client.append(el));
    return dlg;
  }

  // --- Menus ------------------------------------------------------------------------------

  let openMenu = null; // {top, popup, button, returnFocus}

  function itemsOf(handle) {
    return comps.filter((c) => c.kind === 'MenuItem' && c.parent === handle);
  }

  function buildMenuBar(bar) {
    const nav = document.createElement('div');
    nav.className = 'menubar';
    nav.setAttribute('role', 'menubar');
    nav.setAttribute('aria-label', 'Menu bar');
    bar.el = nav;
    fillMenuBar(bar);
    return nav;
  }

  function fillMenuBar(bar) {
    const nav = bar.el;
    nav.textContent = '';
    const taken = [];
    for (const top of itemsOf(bar.handle)) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'menu-top';
      button.id = top.id;
      button.dataset.handle = top.handle;
      button.setAttribute('role', 'menuitem');
      button.tabIndex = -1;
      const m = mnemonicOf(top.state.caption, taken);
      top.mnemonic = m.at >= 0 ? m.text[m.at].toLowerCase() : '';
      captionWithMnemonic(button, m.text, m.at);
      if (top.mnemonic) button.setAttribute('aria-keyshortcuts', 'Alt+' + top.mnemonic.toUpperCase());
      top.el = button;
      button.hidden = !top.state.visible;
      button.disabled = !top.state.enabled;
      if (top.items > 0) {
        button.setAttribute('aria-haspopup', 'menu');
        button.setAttribute('aria-expanded', 'false');
        const popup = document.createElement('div');
        popup.className = 'menu';
        popup.setAttribute('role', 'menu');
        popup.setAttribute('aria-label', m.text);
        popup.hidden = true;
        for (const item of itemsOf(top.handle)) {
          const entry = document.createElement('div');
          entry.className = 'menu-item';
          entry.id = item.id;
          entry.dataset.handle = item.handle;
          entry.setAttribute('role', 'menuitem');
          entry.tabIndex = -1;
          const caption = document.createElement('span');
          caption.className = 'menu-caption';
          caption.textContent = item.state.caption.replace(/&(.)/g, '$1');
          entry.append(caption);
          if (item.shortcut) {
            const key = document.createElement('span');
            key.className = 'menu-shortcut';
            key.textContent = item.shortcut;
            key.setAttribute('aria-hidden', 'true'); // told by aria-keyshortcuts
            entry.append(key);
            entry.setAttribute('aria-keyshortcuts', item.shortcut.replace('Ctrl', 'Control'));
          }
          entry.hidden = !item.state.visible;
          if (!item.state.enabled) entry.setAttribute('aria-disabled', 'true');
          entry.addEventListener('click', () => chooseItem(item));
          entry.addEventListener('mousemove', () => entry.focus());
          item.el = entry;
          popup.append(entry);
        }
        top.popup = popup;
      }
      button.addEventListener('click', () => {
        if (openMenu && openMenu.top === top) closeMenu(true);
        else openTopMenu(top, false);
      });
      button.addEventListener('mouseenter', () => {
        if (openMenu && openMenu.top !== top) openTopMenu(top, false);
      });
      // The menu lies beside its button, not in it: a button's content is no part of the
      // accessibility tree.
      const wrap = document.createElement('div');
      wrap.className = 'menu-wrap';
      wrap.setAttribute('role', 'none');
      wrap.append(button);
      if (top.popup) wrap.append(top.popup);
      top.wrap = wrap;
      nav.append(wrap);
    }
  }

  function menuTops() {
    const main = comps[mainForm];
    return main && main.menu >= 0
      ? itemsOf(main.menu).filter((t) => t.state.visible && t.state.enabled)
      : [];
  }

  function openTopMenu(top, focusFirst) {
    const returnFocus = openMenu ? openMenu.returnFocus : document.activeElement;
    closeMenu(false);
    openMenu = { top, returnFocus };
    top.el.focus();
    if (!top.popup) return;
    // Opening a menu is its item's click, as on the desktop.
    run(() => page.click(top.handle));
    if (!openMenu || openMenu.top !== top) return;
    top.popup.hidden = false;
    top.el.setAttribute('aria-expanded', 'true');
    if (focusFirst) {
      const first = menuEntries(top)[0];
      if (first) first.focus();
    }
  }

  function menuEntries(top) {
    return top.popup ? [...top.popup.children].filter((e) => !e.hidden) : [];
  }

  function closeMenu(restoreFocus) {
    if (!openMenu) return;
    const { top, returnFocus } = openMenu;
    openMenu = null;
    if (top.popup) top.popup.hidden = true;
    if (top.el) top.el.setAttribute('aria-expanded', 'false');
    if (restoreFocus && returnFocus && returnFocus.isConnected && returnFocus.focus) {
      returnFocus.focus();
    }
  }

  function chooseItem(item) {
    if (!item.state.enabled) return;
    closeMenu(true);
    run(() => page.click(item.handle));
  }

  function menuKey(e) {
    if (!openMenu) return false;
    const tops = menuTops();
    const at = tops.indexOf(openMenu.top);
    const entries = menuEntries(openMenu.top);
    const focused = entries.indexOf(document.activeElement);
    switch (e.key) {
      case 'Escape':
        closeMenu(true);
        return true;
      case 'ArrowRight':
      case 'ArrowLeft': {
        const step = e.key === 'ArrowRight' ? 1 : -1;
        openTopMenu(tops[(at + step + tops.length) % tops.length], true);
        return true;
      }
      case 'ArrowDown':
      case 'ArrowUp': {
        if (!entries.length) return true;
        const step = e.key === 'ArrowDown' ? 1 : -1;
        const next = focused < 0 ? (step > 0 ? 0 : entries.length - 1) : focused + step;
        entries[(next + entries.length) % entries.length].focus();
        return true;
      }
      case 'Home':
      case 'End':
        if (entries.length) entries[e.key === 'Home' ? 0 : entries.length - 1].focus();
        return true;
      case 'Enter':
      case ' ':
        if (focused >= 0) chooseItem(comps[entries[focused].dataset.handle]);
        else if (!openMenu.top.popup) chooseItem(openMenu.top);
        else if (entries.length) entries[0].focus();
        return true;
      case 'Tab':
        closeMenu(true);
        return true;
      default:
        return false;
    }
  }

  // --- Viewers and the About box ------------------------------------------------------------

  let zTop = 10;

  function showRich(c) {
    const rich = page.richText(c.handle);
    const el = c.el;
    el.textContent = '';
    let line = document.createElement('div');
    line.className = 'rich-line';
    const lines = [line];
    for (const run of rich.runs || []) {
      if (run.text === '\n') {
        line = document.createElement('div');
        line.className = 'rich-line';
        lines.push(line);
        continue;
      }
      const span = document.createElement('span');
      span.textContent = run.text;
      span.style.color = run.color;
      span.style.fontSize = px(Math.round((run.points * 96) / 72));
      span.style.fontWeight = run.bold ? 'bold' : 'normal';
      span.style.fontFamily = `"${run.name}", Tahoma, sans-serif`;
      line.append(span);
    }
    // The text ends with a line break: no empty line after it.
    if (lines.length > 1 && !line.childNodes.length) lines.pop();
    for (const l of lines) if (!l.childNodes.length) l.append('\u00a0');
    el.append(...lines);
    el.scrollTop = 0;
  }

  function flushRich() {
    for (const h of pendingRich) showRich(comps[h]);
    pendingRich.clear();
  }

  function showForm(d, visible) {
    if (d.handle === mainForm) return;
    const dlg = d.el;
    if (visible && !dlg.open) {
      flushRich();
      dlg.show();
      dlg.style.zIndex = String(++zTop);
      // The focus the model gave while the window was still hidden.
      const focused = comps.find((c) => c.form === d.handle && c.state.focused);
      if (focused) focusElement(focused);
    } else if (!visible && dlg.open) {
      const had = dlg.contains(document.activeElement);
      dlg.close();
      if (had) focusMainWindow();
    }
  }

  function focusMainWindow(atStart = false) {
    const main = comps[mainForm];
    if (!main) return;
    const focused = comps.find((c) => c.form === mainForm && c.state.focused);
    const chain = tabStops(mainForm);
    const target = focused && focused.el && isShown(focused) ? focused : comps[chain[0]];
    // At the start the page is at its top, where the window is: nothing to scroll to.
    if (target) focusElement(target, atStart);
  }

  let aboutDialog = null;
  function showAbout(version) {
    if (!aboutDialog) {
      aboutDialog = document.createElement('dialog');
      aboutDialog.className = 'about';
      aboutDialog.id = 'aboutBox';
      aboutDialog.setAttribute('aria-labelledby', 'aboutTitle');
      aboutDialog.innerHTML =
        '<h2 id="aboutTitle">About Brevanto</h2>' +
        '<p><b>Brevanto <span class="version"></span></b></p>' +
        '<p>Sizes a valve that passes air or another gas: the flow, the valve flow coefficient ' +
        'CV or the pressure drop, from the other quantities.</p>' +
        '<p>Copyright &copy; 2026 Morgan Vale<br>License MIT: the LICENSE file that comes with ' +
        'the program.<br>This is free software: you are free to change and redistribute it.<br>' +
        'There is NO WARRANTY, to the extent permitted by law.</p>' +
        '<p><a href="https://go.tarnwick.example/">https://go.tarnwick.example/</a><br>' +
        '<a href="mailto:author@tarnwick.example">author@tarnwick.example</a></p>' +
        '<form method="dialog"><button class="button" value="ok">OK</button></form>';
      for (const a of aboutDialog.querySelectorAll('a')) {
        a.addEventListener('click', (e) => {
          e.preventDefault();
          run(() => page.openLink(a.getAttribute('href')));
        });
      }
      document.body.append(aboutDialog);
    }
    aboutDialog.querySelector('.version').textContent = version;
    const back = document.activeElement;
    aboutDialog.onclose = () => back && back.isConnected && back.focus();
    aboutDialog.showModal();
  }

  // --- What the model changed -------------------------------------------------------------

  function isShown(c) {
    for (let x = c; x; x = comps[x.parent]) {
      if (!x.state.visible || !x.state.enabled) return false;
    }
    return true;
  }

  // preventScroll: the page is not scrolled to the box (nor laid out to find it) at once.
  function focusElement(c, preventScroll = false) {
    const target = c.coveredBy >= 0 ? comps[c.coveredBy] : c;
    if (target.el && document.activeElement !== target.el) {
      applying++;
      try {
        target.el.focus({ preventScroll });
      } finally {
        applying--;
      }
    }
  }

  function showEdit(c, s) {
    const el = c.el;
    applying++;
    try {
      if (el.value !== s.text) {
        let done = false;
        if (userEditing === c.handle && !s.readOnly && document.activeElement === el) {
          // The user's own box keeps its undo history: the model's text is one undoable edit.
          el.select();
          done = s.text
            ? document.execCommand('insertText', false, s.text)
            : document.execCommand('delete', false);
        }
        if (!done || el.value !== s.text) el.value = s.text;
      }
      const start = Math.min(s.selStart, el.value.length);
      const end = Math.min(s.selStart + s.selLength, el.value.length);
      if (el.selectionStart !== start || el.selectionEnd !== end) {
        el.setSelectionRange(start, end);
      }
      el.readOnly = s.readOnly;
      el.style.backgroundColor = s.background;
      el.style.color = s.fontColor;
      el.dataset.fontColor = s.fontColor; // the caution's red is drawn darker (page.css)
      el.toggleAttribute('aria-readonly', s.readOnly);
    } finally {
      applying--;
    }
  }

  function showState(c, s) {
    c.state = s;
    const el = c.el;
    if (!el) return;
    if (c.kind === 'Edit') showEdit(c, s);
    if (s.caption !== undefined) {
      if (c.kind === 'Label') el.querySelector('.caption').textContent = s.caption;
      else if (c.kind === 'Button') el.textContent = s.caption;
      else if (c.kind === 'RadioButton') c.frame.querySelector('.caption').textContent = s.caption;
      else if (c.kind === 'Form' && c.title) {
        c.title.textContent = s.caption;
        if (c.handle === mainForm) c.el.setAttribute('aria-label', s.caption.trim());
      } else if (c.kind === 'MenuItem' && el.querySelector('.menu-caption')) {
        el.querySelector('.menu-caption').textContent = s.caption.replace(/&(.)/g, '$1');
      }
    }
    if (c.kind === 'RadioButton' && el.checked !== s.checked) {
      applying++;
      el.checked = s.checked;
      applying--;
    }
    if (c.kind !== 'Form' && !(c.coveredBy >= 0)) {
      (c.frame || el).hidden = !s.visible;
      if ('disabled' in el) el.disabled = !s.enabled;
    }
    if (s.description) el.setAttribute('aria-description', s.description);
    else el.removeAttribute('aria-description');
  }

  function applyChange(handle, change, state) {
    const c = comps[handle];
    if (!c) return;
    if (change === 'Items') {
      // New menu items: the page draws the whole bar again.
      comps = page.describe().map((d, i) => Object.assign(comps[i] || {}, d));
      if (c.kind === 'MenuItem' && comps[mainForm].menu >= 0) fillMenuBar(comps[comps[mainForm].menu]);
      return;
    }
    showState(c, state);
    switch (change) {
      case 'Focus':
        if (state.focused && !applying) focusElement(c);
        break;
      case 'Visible':
        if (c.kind === 'Form') showForm(c, state.visible);
        break;
      case 'Raise':
        if (c.kind === 'Form' && c.handle !== mainForm && c.el.open) {
          c.el.style.zIndex = String(++zTop);
        }
        break;
      case 'Text':
      case 'Attributes':
        if (c.kind === 'RichEdit') {
          pendingRich.add(handle);
          queueMicrotask(flushRich);
        }
        break;
      default:
        break;
    }
  }

  // --- Events of the page -------------------------------------------------------------------

  // A model event; an error is shown by the module itself (alert) and the page goes on.
  function run(action) {
    if (!page) return;
    action();
  }

  function handleOf(el) {
    for (let x = el; x; x = x.parentElement) {
      if (x.dataset && x.dataset.handle !== undefined) return Number(x.dataset.handle);
    }
    return -1;
  }

  function pushSelection(el, c) {
    if (applying || !page) return;
    const start = el.selectionStart;
    const end = el.selectionEnd;
    if (start === null) return;
    if (c.state.selStart === start && c.state.selLength === end - start) return;
    run(() => page.select(c.handle, start, end - start));
  }

  function wireEdit(el, c) {
    el.addEventListener('beforeinput', (e) => {
      if (applying) return;
      if (e.inputType === 'insertText' && e.data) {
        // Typed characters go through the model's key filter, one by one.
        e.preventDefault();
        tellDecimalKey();
        pushSelection(el, c);
        userEditing = c.handle;
        try {
          for (const ch of e.data) {
            const code = ch.codePointAt(0);
            run(() => page.typeChar(c.handle, code <= 0xff ? code : 0x3f));
          }
        } finally {
          userEditing = -1;
        }
      } else if (e.inputType === 'deleteContentBackward' && !pendingModifier) {
        e.preventDefault();
        pushSelection(el, c);
        userEditing = c.handle;
        try {
          run(() => page.typeChar(c.handle, 8));
        } finally {
          userEditing = -1;
        }
      }
    });
    // Every other change is the user's edit (Delete, cut, paste, undo, drop, autofill): one
    // change of the model, with the caret where the browser left it.
    el.addEventListener('input', () => {
      if (applying) return;
      const text = el.value;
      // The caret is the moving end of a selection (the browser selects what undo restored).
      const caret =
        el.selectionStart === null
          ? text.length
          : el.selectionDirection === 'backward'
            ? el.selectionStart
            : el.selectionEnd;
      userEditing = c.handle;
      try {
        run(() => page.userEdit(c.handle, text, caret));
      } finally {
        userEditing = -1;
      }
      // The model may keep another text (a read-only box keeps its own).
      if (page) showEdit(c, page.state(c.handle));
    });
    for (const type of ['select', 'selectionchange', 'keyup', 'mouseup', 'focus']) {
      el.addEventListener(type, () => pushSelection(el, c));
    }
  }

  // Backspace with Ctrl, Alt or Meta is an editing key of the browser, not a typed key.
  let pendingModifier = false;

  // The form a DOM element belongs to (the main window when none).
  function formOf(el) {
    const h = handleOf(el);
    if (h < 0) return mainForm;
    const c = comps[h];
    if (c.kind === 'Form') return c.handle;
    if (c.kind === 'MenuItem') return mainForm;
    return c.form >= 0 ? c.form : mainForm;
  }

  // The tab stops of a form in the model's order; of a group of radio buttons only the checked
  // one, while one is checked.
  function tabStops(formHandle) {
    const chain = page.tabChain(formHandle);
    const stops = [];
    for (const h of chain) {
      const c = comps[h];
      if (!c.el || !isShown(c)) continue;
      if (c.kind === 'RadioButton') {
        const group = comps.filter((g) => g.kind === 'RadioButton' && g.parent === c.parent);
        if (group.some((g) => g.state.checked) && !c.state.checked) continue;
      }
      stops.push(h);
    }
    return stops;
  }

  // A box the focus leaves loses its selection (the caret stays at its moving end), so Tab back
  // into it selects its whole text again.
  function leaveBox(c) {
    const el = c.el;
    if (c.kind !== 'Edit' || !el || el.selectionStart === null) return;
    if (el.selectionStart === el.selectionEnd) return;
    const caret = el.selectionDirection === 'backward' ? el.selectionStart : el.selectionEnd;
    el.setSelectionRange(caret, caret);
    pushSelection(el, c);
  }

  function moveFocus(backwards) {
    const form = formOf(document.activeElement);
    const stops = tabStops(form);
    if (!stops.length) return;
    const h = handleOf(document.activeElement);
    let at = stops.indexOf(h);
    if (at < 0) {
      // A covering component stands for its focus holder.
      const holder = comps.findIndex((c) => c.coveredBy === h);
      at = stops.indexOf(holder);
    }
    const next = at < 0 ? (backwards ? stops.length - 1 : 0) : at + (backwards ? -1 : 1);
    const to = comps[stops[(next + stops.length) % stops.length]];
    const from = h >= 0 ? comps[h] : null;
    if (to === from) return;
    if (from && from.el === document.activeElement) leaveBox(from);
    // A box entered by Tab or Shift+Tab selects its whole text, unless it holds a selection
    // already; the model gets that selection, so what is typed next replaces the text.
    if (to.kind === 'Edit' && to.el && !(to.coveredBy >= 0)) {
      const el = to.el;
      if (el.selectionStart !== null && el.selectionStart === el.selectionEnd) {
        el.setSelectionRange(0, el.value.length);
        pushSelection(el, to);
      }
    }
    focusElement(to);
    if (!to.state.focused) run(() => page.focus(to.handle));
  }

  let loneAlt = false;

  function onKeyDown(e) {
    if (!page) return;
    pendingModifier = e.key === 'Backspace' && (e.ctrlKey || e.altKey || e.metaKey);
    loneAlt = e.key === 'Alt' && !e.ctrlKey && !e.shiftKey && !e.metaKey;
    // The menus' letters are underlined while Alt is held.
    document.body.classList.toggle('alt-held', e.altKey);
    if (aboutDialog && aboutDialog.open) return; // a modal box answers its own keys
    if (menuKey(e)) {
      e.preventDefault();
      return;
    }
    const plain = !e.ctrlKey && !e.altKey && !e.metaKey;
    const form = formOf(document.activeElement);
    if (e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      moveFocus(e.shiftKey);
      return;
    }
    if (e.key === 'F10' && plain && !e.shiftKey) {
      e.preventDefault();
      openFirstMenu();
      return;
    }
    if (e.altKey && !e.ctrlKey && !e.metaKey && e.key.length === 1) {
      const letter = e.key.toLowerCase();
      const top = menuTops().find((t) => t.mnemonic === letter);
      if (top) {
        e.preventDefault();
        openTopMenu(top, true);
        return;
      }
    }
    if (e.key === 'Enter' && plain && !e.shiftKey) {
      const h = handleOf(document.activeElement);
      if (h >= 0 && comps[h].kind === 'Edit') {
        e.preventDefault();
        run(() => page.formKey(form, 'Enter'));
      }
      return;
    }
    if (e.key === 'F1' && plain) {
      e.preventDefault();
      run(() => page.formKey(form, 'F1'));
      return;
    }
    if (e.key === 'Escape' && plain) {
      if (comps[form] && comps[form].closeOnEscape) {
        e.preventDefault();
        run(() => page.formKey(form, 'Escape'));
      }
      return;
    }
    if ((e.key === 'q' || e.key === 'Q') && e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      run(() => page.formKey(form, 'CtrlQ'));
    }
  }

  function onKeyUp(e) {
    document.body.classList.toggle('alt-held', false);
    if (e.key === 'Alt' && loneAlt) {
      loneAlt = false;
      e.preventDefault();
      if (openMenu) closeMenu(true);
      else openFirstMenu();
    }
  }

  function openFirstMenu() {
    const first = menuTops()[0];
    if (first) openTopMenu(first, false);
  }

  function onFocusIn(e) {
    if (!page || applying) return;
    const h = handleOf(e.target);
    if (h < 0) return;
    const c = comps[h];
    if (c.kind === 'MenuItem' || c.kind === 'Form') return;
    const left = e.relatedTarget ? handleOf(e.relatedTarget) : -1;
    if (left >= 0 && left !== h && comps[left].el === e.relatedTarget) leaveBox(comps[left]);
    // The box under a cover holds the model's focus for it.
    const holder = comps.find((x) => x.coveredBy === h);
    const target = holder || c;
    if (!target.state.focused) run(() => page.focus(target.handle));
  }

  // --- Start and end --------------------------------------------------------------------------

  function startProgram() {
    closedView.hidden = true;
    app.hidden = false;
    app.textContent = '';
    decimalTold = decimal !== null;
    page = new Module.Page(host, decimalTold ? decimal : '.');
    performance.mark('brevanto-model');
    comps = page.describe();
    mainForm = page.handleOf('frmCorvane');
    // Built and set while detached, then put into the document at once: the browser styles and
    // lays out the windows one time.
    const children = childrenByParent();
    const win = buildMainWindow(comps[mainForm], children);
    const viewers = document.createDocumentFragment();
    for (const c of comps) {
      if (c.kind === 'Form' && c.handle !== mainForm) viewers.append(buildViewer(c, children));
    }
    for (const c of comps) showState(c, c.state);
    markDrawn(win);
    app.append(win);
    document.body.append(viewers);
    app.removeAttribute('aria-busy');
    focusMainWindow(true);
    if (!decimalTold) afterNextFrame(() => whenIdle(tellDecimalKey));
  }

  // Exit: the settings are saved as when the desktop's window closes, and the page shows that
  // the program has ended, with a button that starts it again.
  function endProgram() {
    if (!page) return;
    closeMenu(false);
    page.shutdown();
    page.delete();
    page = null;
    for (const c of comps) {
      if (c.kind === 'Form' && c.handle !== mainForm && c.el) c.el.remove();
    }
    comps = [];
    app.textContent = '';
    app.hidden = true;
    document.title = 'Brevanto (ended)';
    closedView.hidden = false;
    document.getElementById('startAgain').focus();
  }

  function saveSettings() {
    if (page) page.saveSettings();
  }

  document.getElementById('startAgain').addEventListener('click', () => {
    startProgram();
  });
  document.addEventListener('keydown', onKeyDown, true);
  document.addEventListener('keyup', onKeyUp, true);
  document.addEventListener('focusin', onFocusIn);
  document.addEventListener('mousedown', (e) => {
    if (openMenu && !openMenu.top.wrap.contains(e.target)) closeMenu(false);
  });
  // Leaving the page (closing the tab, going elsewhere, the phone switching apps) saves the
  // settings, as the desktop saves them when the session ends.
  window.addEventListener('pagehide', saveSettings);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') saveSettings();
  });

  // The page's start in marks of the Performance API, for its figures: brevanto-module (the
  // WebAssembly module instantiated and started), brevanto-model (the program's windows
  // created, settings read), brevanto-ready (the window built, in the document, its model
  // running: brevanto.ready resolves) and brevanto-drawn (the browser painted the window's
  // text in the window's fonts: the regular and the bold one).
  let drawnWatched = false;
  function markDrawn(win) {
    if (drawnWatched || !window.PerformanceObserver || !window.PerformanceElementTiming) return;
    drawnWatched = true;
    const wanted = new Set(['brevanto-title', 'brevanto-label']);
    let last = 0;
    const observer = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (!wanted.delete(entry.identifier)) continue;
        last = Math.max(last, entry.renderTime || entry.loadTime);
      }
      if (wanted.size === 0) {
        observer.disconnect();
        performance.mark('brevanto-drawn', { startTime: last });
      }
    });
    observer.observe({ type: 'element', buffered: true });
    const title = win.querySelector('.titlebar');
    const regular = [...win.querySelectorAll('.label')].find((l) => l.style.fontWeight !== 'bold');
    const label = regular && regular.querySelector('.caption');
    if (title) title.setAttribute('elementtiming', 'brevanto-title');
    if (label) label.setAttribute('elementtiming', 'brevanto-label');
  }

  function startFailed(error) {
    app.textContent = 'Brevanto could not start: ' + error;
    rejectReady(error);
  }

  // The module compiled while the page loaded (index.html), or, where that failed (a server
  // that does not send .wasm files as application/wasm), compiled from its bytes.
  const options = {};
  const early = window.brevantoModule;
  if (early) {
    options.instantiateWasm = (imports, receive) => {
      early
        .then((module) =>
          WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)),
        )
        .catch(() =>
          fetch('brevanto_page.wasm', { credentials: 'same-origin' })
            .then((response) => {
              if (!response.ok) throw new Error('brevanto_page.wasm: ' + response.status);
              return response.arrayBuffer();
            })
            .then((bytes) => WebAssembly.instantiate(bytes, imports))
            .then((result) => receive(result.instance, result.module)),
        )
        .catch(startFailed);
      return {};
    };
  }

  BrevantoPage(options)
    .then((module) => {
      performance.mark('brevanto-module');
      Module = module;
      startProgram();
      brevanto.page = () => page;
      performance.mark('brevanto-ready');
      resolveReady();
    })
    .catch(startFailed);
})();

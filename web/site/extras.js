// What the page offers beyond the desktop window: a batch of cases sized from a CSV file in the
// browser (the module brevanto_batch, the same code as `brevanto-size --csv`, loaded only when a
// file is chosen; the file never leaves the computer), and the start without a network (the
// service worker sw.js, with the web app manifest that lets the browser install the page).

const batchSection = document.getElementById('batch');

// Registered once the page has loaded: a first visit's worker fetches and keeps the whole site,
// which is not to compete with the window's start.
function registerWorker() {
  navigator.serviceWorker.register('sw.js').catch((e) => {
    console.warn('Brevanto works online only here: ' + e.message);
  });
}
if ('serviceWorker' in navigator) {
  if (document.readyState === 'complete') registerWorker();
  else window.addEventListener('load', registerWorker, { once: true });
}

// --- Batch (CSV) --------------------------------------------------------------------------

let batchModule = null;

function loadBatchModule() {
  if (!batchModule) {
    batchModule = new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = 'brevanto_batch.js';
      script.onload = () => window.BrevantoBatch().then(resolve, reject);
      script.onerror = () => {
        batchModule = null;
        reject(new Error('the batch module could not be loaded'));
      };
      document.head.appendChild(script);
    });
  }
  return batchModule;
}

function el(tag, props, ...children) {
  const e = document.createElement(tag);
  Object.assign(e, props);
  for (const c of children) e.append(c);
  return e;
}

const BATCH_STYLE = `
#batch { margin: 16px 0; max-width: 640px; font: 14px Tahoma, sans-serif; }
#batch h2 { font-size: 16px; margin: 0 0 6px; }
#batch .batch-drop { border: 2px dashed #8a95a3; border-radius: 6px; padding: 18px;
  text-align: center; background: #f7f7f7; }
#batch .batch-drop.batch-over { border-color: #1e64aa; background: #e8f0fa; }
#batch .batch-choose { display: inline-block; padding: 4px 12px; border: 1px solid #767676;
  border-radius: 3px; background: #efefef; cursor: pointer; }
#batch .batch-choose:focus-within { outline: 2px solid #1e64aa; }
#batch input[type=file] { position: absolute; width: 1px; height: 1px; opacity: 0; }
#batch pre { white-space: pre-wrap; color: #a00; }
`;

function buildBatch(section) {
  document.head.append(el('style', { textContent: BATCH_STYLE }));
  const heading = el('h2', { id: 'batchHeading', textContent: 'Batch (CSV)' });
  const help = el('p', {
    id: 'batchHelp',
    textContent:
      'Size many cases at once: drop a CSV file here or choose one. Each line is a case; the ' +
      'header names the columns (mode, tag, flow, cv, sg, gas, inlet, drop, outlet, temp, ...), ' +
      'as for brevanto-size --csv. The file is sized in this browser and never leaves the computer.',
  });
  const input = el('input', { type: 'file', id: 'batchFile', accept: '.csv,text/csv,text/plain' });
  const label = el('label', { className: 'batch-choose' }, 'Choose a CSV file', input);
  const zone = el('div', { id: 'batchDrop', className: 'batch-drop' }, label, ' or drop it here');
  const status = el('p', { id: 'batchStatus' });
  status.setAttribute('role', 'status');
  status.setAttribute('aria-live', 'polite');
  const download = el('a', { id: 'batchDownload', hidden: true });
  const errors = el('pre', { id: 'batchErrors', hidden: true });
  section.setAttribute('aria-labelledby', 'batchHeading');
  section.append(heading, help, zone, status, download, errors);

  let lastUrl = null;
  async function size(file) {
    status.textContent = `Sizing ${file.name}\u2026`;
    download.hidden = true;
    errors.hidden = true;
    try {
      // The file's bytes as they are, as brevanto-size reads them (no decoding here).
      const [bytes, module] = await Promise.all([
        file.arrayBuffer().then((b) => new Uint8Array(b)),
        loadBatchModule(),
      ]);
      const result = module.sizeCsv(bytes, '');
      const rows = Math.max(0, result.output.split('\n').filter((l) => l !== '').length - 1);
      if (lastUrl) URL.revokeObjectURL(lastUrl);
      if (result.output) {
        lastUrl = URL.createObjectURL(new Blob([result.output], { type: 'text/csv' }));
        download.href = lastUrl;
        download.download = file.name.replace(/\.[^.]*$/, '') + '-sized.csv';
        download.textContent = `Download ${download.download}`;
        download.hidden = false;
      }
      const outcome =
        result.status === 0
          ? 'every case has a result'
          : result.status === 1
            ? 'some cases have no result: see the status and message columns'
            : 'the file could not be read as a batch';
      status.textContent = `${file.name}: ${rows} case${rows === 1 ? '' : 's'}, ${outcome}.`;
      if (result.errors) {
        errors.textContent = result.errors;
        errors.hidden = false;
      }
    } catch (e) {
      status.textContent = `${file.name} could not be sized: ${e.message}`;
    }
  }

  input.addEventListener('change', () => {
    if (input.files && input.files[0]) size(input.files[0]);
    input.value = '';
  });
  // Files are taken by the drop area only. Dropped anywhere else, the browser would leave the
  // page to show the file: there the drop is refused (the pointer says so) and nothing happens.
  // Text dragged into a box is the box's own, as on the desktop.
  const carriesFiles = (e) => e.dataTransfer && [...e.dataTransfer.types].includes('Files');
  for (const type of ['dragenter', 'dragover']) {
    document.addEventListener(type, (e) => {
      if (!carriesFiles(e)) return;
      e.preventDefault();
      const inZone = zone.contains(e.target);
      e.dataTransfer.dropEffect = inZone ? 'copy' : 'none';
      zone.classList.toggle('batch-over', inZone);
    });
  }
  document.addEventListener('dragleave', (e) => {
    // Left for another element inside the area: still over it.
    if (!e.relatedTarget || !zone.contains(e.relatedTarget)) zone.classList.remove('batch-over');
  });
  document.addEventListener('drop', (e) => {
    if (!carriesFiles(e)) return;
    e.preventDefault();
    zone.classList.remove('batch-over');
    if (!zone.contains(e.target)) return;
    const file = e.dataTransfer.files[0];
    if (file) size(file);
  });
}

// Built after the window's first frame (that frame is the window's alone).
if (batchSection) {
  const ready = window.brevanto && window.brevanto.ready;
  (ready || Promise.resolve())
    .catch(() => undefined)
    .then(() => requestAnimationFrame(() => setTimeout(() => buildBatch(batchSection), 0)));
}

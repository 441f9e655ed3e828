// Drives the window model compiled to WebAssembly: the flow frame's linked boxes show what the
// desktop shows (the values of the native Conversions test).
// Usage: node --no-experimental-fetch window_model_test.js BUILD/web/brevanto_window_model.js
const path = require('path');
const Module = require(path.resolve(process.argv[2]));

Module.onRuntimeInitialized = () => {
  const w = new Module.Window();
  w.mode('rbCV');
  w.type('txtScfm', '100');
  const expected = {txtScfm: '100', txtM3min: '2.83', txtLpm: '2832.00', txtLps: '47.20'};
  let failed = 0;
  for (const [box, text] of Object.entries(expected)) {
    const shown = w.text(box);
    if (shown !== text) {
      console.log(`${box}: shows '${shown}', expected '${text}'`);
      ++failed;
    }
  }
  if (w.dialogCount() !== 0) {
    console.log(`${w.dialogCount()} dialogs shown, expected none`);
    ++failed;
  }
  w.delete();
  console.log(`${Object.keys(expected).length + 1 - failed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
};

// The batch module against brevanto-size: for every sample file, with and without further
// options, the module's result file, errors and exit status are the program's, byte for byte.
// The program may be the native one or the WebAssembly one run by node.
// Usage: node batch_test.js brevanto_batch.js [RUNNER] BREVANTO_SIZE SAMPLES_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const { spawnSync } = require('child_process');

const args = process.argv.slice(2);
const modulePath = path.resolve(args[0]);
const samples = args[args.length - 1];
const program = args[args.length - 2];
// A WebAssembly program is run by node with its own options (the emulator of ctest).
const runner = args.slice(1, args.length - 2);

// The last is refused (a batch takes xt as a column): the same refusal and status from both.
const optionSets = [[], ['--method=design'], ['--method=iec'], ['--xt=0.6']];

function native(file, options) {
  const cmd = runner.length ? runner[0] : program;
  const cmdArgs = runner.length ? [...runner.slice(1), program] : [];
  const r = spawnSync(cmd, [...cmdArgs, `--csv=${file}`, ...options], { encoding: 'buffer' });
  if (r.error) throw r.error;
  return { status: r.status, output: r.stdout.toString('utf8'), errors: r.stderr.toString('utf8') };
}

require(modulePath)().then((Batch) => {
  let failed = 0;
  let compared = 0;
  const files = fs.readdirSync(samples).filter((f) => f.endsWith('.csv')).sort();
  if (files.length === 0) throw new Error(`no .csv samples in ${samples}`);
  for (const f of files) {
    const file = path.join(samples, f);
    // The file's bytes, as the program reads them.
    const bytes = fs.readFileSync(file);
    for (const options of optionSets) {
      const expected = native(file, options);
      const got = Batch.sizeCsv(bytes, options.join('\n'));
      ++compared;
      for (const key of ['status', 'output', 'errors']) {
        // The program names its file in its messages; the module's file is standard input.
        const want = key === 'errors' ? expected[key].split(file).join('-') : expected[key];
        if (got[key] !== want) {
          ++failed;
          console.log(`${f} ${options.join(' ')}: ${key} differs`);
          console.log(`  program: ${JSON.stringify(want).slice(0, 400)}`);
          console.log(`  module:  ${JSON.stringify(got[key]).slice(0, 400)}`);
          break;
        }
      }
      if (expected.status !== 2 && expected.output.split('\n').length < 3) {
        ++failed;
        console.log(`${f} ${options.join(' ')}: the program sized no rows`);
      }
    }
  }
  console.log(`${compared - failed} of ${compared} batches identical`);
  process.exitCode = failed ? 1 : 0;
});

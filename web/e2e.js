// tests/e2e's transcripts through the WebAssembly module (its node build, ratapprox-node.js
// of web/build.sh e2e): each case's arguments and standard input given to the glue's
// call, its output, messages and exit status compared byte for byte with the case's, as
// tests/e2e/run.cmake compares the program's.
//   node web/e2e.js build-web/cmake/ratapprox-node.js tests/e2e [PROGRAM]
// Exits 77 (a skip) where the module is missing or older than PROGRAM, the program the
// rest of the tests run (make web builds it again).
'use strict';
const fs = require('fs');
const path = require('path');
const [engineFile, dir, prog] = process.argv.slice(2);
if (!fs.existsSync(engineFile) || (prog && fs.statSync(engineFile).mtimeMs < fs.statSync(prog).mtimeMs)) {
  console.log(`skipped: ${engineFile} is missing or older than the program (make web builds it)`);
  process.exit(77);
}

const call = require('./call.js');

require(path.resolve(engineFile))().then(m => {
  let passed = 0, failed = 0, skipped = 0;
  const read = (name, absent) => fs.existsSync(name) ? fs.readFileSync(name) : absent;
  for (const f of fs.readdirSync(dir).filter(f => f.endsWith('.out')).sort()) {
    const base = path.join(dir, f.slice(0, -4));
    // a directory as standard input, a read error, is the program's alone: the module
    // is handed bytes
    if (fs.existsSync(base + '.in') && fs.statSync(base + '.in').isDirectory()) {
      ++skipped;
      continue;
    }
    // one argument a line, as CMake's file(STRINGS) reads them: empty lines dropped
    const args = read(base + '.args', Buffer.alloc(0)).toString('utf8').split('\n').filter(a => a !== '');
    const want = { status: Number(read(base + '.status', Buffer.from('0')).toString().trim()),
                   out: read(base + '.out'), err: read(base + '.err', Buffer.alloc(0)) };
    const got = call(m, args, read(base + '.in', null));
    if (got.status === want.status && want.out.equals(got.out) && want.err.equals(got.err)) {
      ++passed;
    } else {
      ++failed;
      console.log(`FAIL ${path.basename(base)}: exit ${got.status} (want ${want.status})`);
      console.log('--- want\n' + want.out + '--- got\n' + Buffer.from(got.out));
      console.log('--- want on stderr\n' + want.err + '--- got on stderr\n' + Buffer.from(got.err));
    }
  }
  console.log(`${passed} passed, ${failed} failed, ${skipped} the program's alone`);
  process.exit(failed ? 1 : 0);
});

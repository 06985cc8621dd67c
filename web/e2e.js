// tests/e2e's transcripts through the WebAssembly module (its node build, ratapprox-node.js
// of web/build.sh e2e): each case's arguments and standard input given to the glue's
// call, its output, messages and exit status compared byte for byte with the case's, as
// tests/e2e/run.cmake compares the program's. A case of --batch reads a file descriptor,
// which the module has not, and is left out; so is one that needs a terminal (none do).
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

function call(m, args, input) {
  const argv = ['ratapprox', ...args];
  const ptrs = argv.map(s => {
    const n = m.lengthBytesUTF8(s) + 1;
    const p = m._malloc(n);
    m.stringToUTF8(s, p, n);
    return p;
  });
  const list = m._malloc(4 * (argv.length + 1));
  ptrs.forEach((p, i) => { m.HEAPU32[(list >> 2) + i] = p; });
  m.HEAPU32[(list >> 2) + argv.length] = 0;
  const inp = m._malloc(input.length + 1);
  m.HEAPU8.set(input, inp);
  const status = m._ra_call(argv.length, list, inp, input.length);
  ptrs.forEach(p => m._free(p));
  m._free(list);
  m._free(inp);
  const bytes = (p, n) => Buffer.from(m.HEAPU8.slice(p, p + n));
  return { status, out: bytes(m._ra_out(), m._ra_outlen()), err: bytes(m._ra_err(), m._ra_errlen()) };
}

require(path.resolve(engineFile))().then(m => {
  let passed = 0, failed = 0, left = 0;
  const read = (name, absent) => fs.existsSync(name) ? fs.readFileSync(name) : absent;
  for (const f of fs.readdirSync(dir).filter(f => f.endsWith('.out')).sort()) {
    const base = path.join(dir, f.slice(0, -4));
    // one argument a line, as CMake's file(STRINGS) reads them: empty lines dropped
    const args = read(base + '.args', Buffer.alloc(0)).toString('utf8').split('\n').filter(a => a !== '');
    if (args.includes('--batch')) {
      ++left;
      continue;
    }
    const want = { status: Number(read(base + '.status', Buffer.from('0')).toString().trim()),
                   out: read(base + '.out'), err: read(base + '.err', Buffer.alloc(0)) };
    const got = call(m, args, read(base + '.in', Buffer.alloc(0)));
    if (got.status === want.status && got.out.equals(want.out) && got.err.equals(want.err)) {
      ++passed;
    } else {
      ++failed;
      console.log(`FAIL ${path.basename(base)}: exit ${got.status} (want ${want.status})`);
      console.log('--- want\n' + want.out + '--- got\n' + got.out);
      console.log('--- want on stderr\n' + want.err + '--- got on stderr\n' + got.err);
    }
  }
  console.log(`e2e through WebAssembly: ${left} cases of --batch left out`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
});

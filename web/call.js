// One call of the module: a command line (argv[0] is added) and its standard input, bytes
// or nothing, run by the glue's ra_call; returned, its exit status and what it wrote to
// its output and its messages, as bytes. The page's worker and web/e2e.js both call it;
// make web writes this text into the page.
function ratapproxCall(m, args, input) {
  const argv = ['ratapprox', ...args];
  const strings = argv.map(s => {
    const n = m.lengthBytesUTF8(s) + 1;
    const p = m._malloc(n);
    m.stringToUTF8(s, p, n);
    return p;
  });
  const list = m._malloc(4 * (argv.length + 1));
  strings.forEach((p, i) => { m.HEAPU32[(list >> 2) + i] = p; });
  m.HEAPU32[(list >> 2) + argv.length] = 0;
  const len = input ? input.length : 0;
  const at = len ? m._malloc(len) : 0;
  if (len)
    m.HEAPU8.set(input, at);
  let status;
  try {
    status = m._ra_call(argv.length, list, at, len);
  } finally {
    strings.forEach(p => m._free(p));
    m._free(list);
    if (at)
      m._free(at);
  }
  const bytes = (p, n) => m.HEAPU8.slice(p, p + n);
  return { status, out: bytes(m._ra_out(), m._ra_outlen()), err: bytes(m._ra_err(), m._ra_errlen()) };
}

if (typeof module !== 'undefined')
  module.exports = ratapproxCall;

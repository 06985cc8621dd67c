// The module as a program, for the checks in tests/ that run one: node web/cli.js ARGS...
// reads its standard input whole, runs the command line through the node build of the
// module (build-web/cmake/ratapprox-node.js, or $RATAPPROX_NODE_MODULE) and writes what
// it printed, ending with its exit status. Under --batch the files named are not read:
// the module has no file system but its pipes.
'use strict';
const fs = require('fs');
const path = require('path');
const call = require('./call.js');
const engine = process.env.RATAPPROX_NODE_MODULE ||
               path.join(__dirname, '..', 'build-web', 'cmake', 'ratapprox-node.js');
const args = process.argv.slice(2);
require(path.resolve(engine))().then(m => {
  let input = null;
  try {
    input = fs.readFileSync(0);
  } catch (e) {
    input = null;  // no standard input at all
  }
  const r = call(m, args, input);
  fs.writeSync(1, r.out);
  fs.writeSync(2, r.err);
  process.exitCode = r.status;
});

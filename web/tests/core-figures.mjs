// The engine core compiled to WebAssembly, run under Node: the leaf counts of the game
// tree and the bench's node-count signature must be those of the native build.
//
//   node core-figures.mjs BENCH.js

import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

// Leaf counts from the initial position (passes counted as plies), depths 1 to 9.
const PERFT = [4, 12, 56, 244, 1396, 8200, 55092, 390216, 3005288];

// The signature the native bench is held to, read from where the build records it.
function recordedSignature() {
    const file = new URL('../../bench/CMakeLists.txt', import.meta.url);
    const match = /^set\(ORVANE_BENCH_SIGNATURE (\d+)\)$/m.exec(readFileSync(file, 'utf8'));
    if (!match) throw new Error(`${file.pathname} records no ORVANE_BENCH_SIGNATURE`);
    return Number(match[1]);
}
const BENCH_SIGNATURE = recordedSignature();

const [bench] = process.argv.slice(2);
if (!bench) {
    console.error('usage: node core-figures.mjs BENCH.js');
    process.exit(2);
}

// Emscripten's output under Node 18 and later needs fetch() turned off to load its .wasm.
function run(script, args) {
    const result = spawnSync(process.execPath, ['--no-experimental-fetch', script, ...args], {
        encoding: 'utf8',
        timeout: 90_000,
    });
    if (result.status !== 0) {
        throw new Error(`${script} ended with ${result.status ?? result.signal}: ${result.stderr}`);
    }
    return result.stdout;
}

let failures = 0;
let passes = 0;
function check(what, found, expected) {
    if (found === expected) {
        ++passes;
        console.log(`ok ${what}: ${found}`);
    } else {
        ++failures;
        console.log(`FAILED ${what}: found ${found}, expected ${expected}`);
    }
}

const leaves = new Map();
for (const line of run(bench, ['--perft', String(PERFT.length)]).split('\n')) {
    const match = /^\s*(\d+)\s+(\d+)\s+[\d.]+\s+\d+\s*$/.exec(line);
    if (match) leaves.set(Number(match[1]), Number(match[2]));
}
PERFT.forEach((expected, index) => check(`perft ${index + 1}`, leaves.get(index + 1), expected));

const benchOutput = run(bench, []);
const signature = /^signature: (\d+)$/m.exec(benchOutput);
check('bench signature', signature ? Number(signature[1]) : undefined, BENCH_SIGNATURE);
const speed = /^nodes\/second: .*$/m.exec(benchOutput);
if (speed) console.log(`wasm bench ${speed[0]}`);

console.log(`${passes} passed, ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);

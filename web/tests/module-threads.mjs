// The module's threads in headless Chromium, driven by a bare page as a host that starts
// and stops thinks in a loop inside one task of the page, never returning to its event
// loop in between: every think must start, and stopping one must not block the page's
// thread in a way the runtime warns of.
//
//   node module-threads.mjs --site BUILD/site [--chromium PATH]
//
// Prints one line per check and "N passed, N failed"; exits 1 when any failed.

import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

const DEADLINE_SECONDS = 120;
const HERE = path.dirname(fileURLToPath(import.meta.url));
const ROOT = path.resolve(HERE, '../..');

function option(name, fallback) {
    const at = process.argv.indexOf(name);
    return at >= 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const site = path.resolve(option('--site', path.join(ROOT, 'build/web/site')));
const chromium = option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');

let passed = 0;
let failed = 0;
let server = null;
let browser = null;
// A site of its own: the module's three files and a page that only loads them.
const bare = mkdtempSync(path.join(tmpdir(), 'orvane-module-threads-'));

function report(ok, what, detail = '') {
    if (ok) ++passed;
    else ++failed;
    console.log(`${ok ? 'ok' : 'FAILED'} ${what}${detail ? `: ${detail}` : ''}`);
}

async function finish(code) {
    if (browser) await browser.close().catch(() => {});
    if (server) server.kill();
    rmSync(bare, { recursive: true, force: true });
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(code);
}

const deadline = setTimeout(() => {
    report(false, 'the run', `still going after ${DEADLINE_SECONDS} s`);
    finish(1);
}, DEADLINE_SECONDS * 1000);

function serve() {
    for (const file of ['orvane3.js', 'orvane3.wasm', 'orvane3.worker.js']) {
        symlinkSync(path.join(site, file), path.join(bare, file));
    }
    writeFileSync(path.join(bare, 'index.html'), '<!doctype html><title>module</title><script src="orvane3.js"></script>\n');
    const portFile = path.join(bare, 'port');
    server = spawn('python3', [path.join(ROOT, 'web/serve.py'), bare, '--port', '0', '--quiet', '--port-file', portFile], {
        stdio: ['ignore', 'ignore', 'inherit'],
    });
    return new Promise((resolve, reject) => {
        const started = Date.now();
        const look = () => {
            if (existsSync(portFile)) {
                const port = readFileSync(portFile, 'utf8').trim();
                if (port) return resolve(`http://127.0.0.1:${port}/`);
            }
            if (server.exitCode !== null) return reject(new Error(`the server ended with ${server.exitCode}`));
            if (Date.now() - started > 10_000) return reject(new Error('the server did not start'));
            setTimeout(look, 50);
        };
        look();
    });
}

// In the page: loads the module, then in one task runs `rounds` thinks of each kind (stopped
// at once; left to end by themselves) and counts those StartOrvane refused.
async function thinkLoop(rounds) {
    // The loop itself, in one task; an abort of the module's runtime is an error too.
    const loop = (m) => {
        const allocate = (bytes) => {
            const address = m._malloc(bytes);
            m.HEAPU8.fill(0, address, address + bytes);
            return address;
        };
        const board = allocate(64);
        const record = allocate(32);
        const status = allocate(16);
        const windowInfo = allocate(64);
        if (m._Initialize(0x300a08, board, record, status, windowInfo) !== 0) return { error: 'Initialize failed' };
        const field = { side: 0, level: 1, progress: 7 };
        const set = (name, value) => Atomics.store(m.HEAP32, (record >> 2) + field[name], value);
        const progress = () => Atomics.load(m.HEAP32, (record >> 2) + field.progress);
        m._UIRestart();
        set('side', 1);
        const refused = { stopped: 0, ended: 0 };
        // Stopped at once: a deep think, so it is still running when it is stopped.
        set('level', 2000);
        for (let round = 0; round < rounds; ++round) {
            if (m._StartOrvane() === 0) ++refused.stopped;
            m._TerminateOrvane();
        }
        // Left to end by themselves: one ply, waited for on the page's thread.
        set('level', 100);
        for (let round = 0; round < rounds; ++round) {
            if (m._StartOrvane() === 0) {
                ++refused.ended;
                continue;
            }
            const started = performance.now();
            while (progress() !== 256) {
                if (performance.now() - started > 10_000) return { error: `think ${round} did not end` };
            }
        }
        m._TerminateOrvane();
        return { refused };
    };
    try {
        return loop(await globalThis.OrvaneModule({}));
    } catch (error) {
        return { error: String(error) };
    }
}

async function main() {
    const url = await serve();
    const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
    const page = await browser.newPage();
    const messages = [];
    page.on('console', (message) => messages.push(message.text()));
    page.on('pageerror', (error) => messages.push(`page error: ${error.message}`));
    await page.goto(url, { waitUntil: 'load' });

    const rounds = Number(option('--rounds', 40));
    const outcome = await page.evaluate(thinkLoop, rounds);
    if (outcome.error) {
        report(false, 'the think loop', outcome.error);
        return finish(1);
    }
    report(outcome.refused.stopped === 0, `${rounds} thinks started and stopped in one task all start`,
        `${outcome.refused.stopped} refused`);
    report(outcome.refused.ended === 0, `${rounds} thinks that end by themselves in one task all start`,
        `${outcome.refused.ended} refused`);
    // The runtime's warnings reach the console after the task; give them a moment.
    await new Promise((resolve) => setTimeout(resolve, 200));
    const blocking = messages.filter((text) => /Blocking on the main thread/.test(text));
    report(blocking.length === 0, 'stopping a think does not block the page in a way the runtime warns of', blocking.join(' | '));
    const errors = messages.filter((text) => /error|abort/i.test(text));
    report(errors.length === 0, 'no errors on the console', errors.join(' | '));
    clearTimeout(deadline);
    await finish(failed === 0 && passed > 0 ? 0 : 1);
}

main().catch((error) => {
    report(false, 'the test run', error.stack || error.message);
    finish(1);
});

// Drives the web app in WebKitGTK (Safari's engine, as on an iPad) through WebKitWebDriver and
// MiniBrowser: node kurun-webkit.cjs DRIVER_URL APP_URL OUT_DIR
// Prints one line per check. Needs a display (scripts/test-web.sh gives it an Xvfb).
'use strict';
const fs = require('fs');
const path = require('path');

const [driver, url, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
let failures = 0;
let session = null;

function check(ok, what) {
    console.log(`${ok ? 'ok  ' : 'FAIL'} webkit: ${what}`);
    if (!ok) failures++;
    return ok;
}

async function call(method, where, body) {
    const r = await fetch(`${driver}${where}`, {
        method,
        headers: { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await r.json();
    if (!r.ok) throw new Error(`${method} ${where}: ${JSON.stringify(answer.value).slice(0, 300)}`);
    return answer.value;
}
const run = (script, ...args) => call('POST', `/session/${session}/execute/sync`, { script, args });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(script, timeout, ...args) {
    const end = Date.now() + timeout;
    for (;;) {
        const v = await run(script, ...args).catch(() => null);
        if (v || Date.now() > end) return v;
        await sleep(200);
    }
}

async function controls() {
    return run('return window.kurunModule && window.kurunModule.kurunControls ? window.kurunModule.kurunControls() : {controls: []};');
}
async function find(kind, text, timeout = 15000) {
    const end = Date.now() + timeout;
    for (;;) {
        const c = (await controls()).controls.find((e) => e.kind === kind && e.text === text);
        if (c || Date.now() > end) return c;
        await sleep(150);
    }
}
// A click of the mouse at the middle of a control, in the page's pixels.
async function click(c) {
    await call('POST', `/session/${session}/actions`, {
        actions: [{
            type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
            actions: [
                { type: 'pointerMove', origin: 'viewport', x: Math.round(c.x + c.w / 2), y: Math.round(c.y + c.h / 2) },
                { type: 'pointerDown', button: 0 },
                { type: 'pauseAction', duration: 50 },
                { type: 'pointerUp', button: 0 },
            ].map((a) => (a.type === 'pauseAction' ? { type: 'pause', duration: a.duration } : a)),
        }],
    });
    await call('DELETE', `/session/${session}/actions`);
}
async function shot(name) {
    const png = await call('GET', `/session/${session}/screenshot`).catch(() => null);
    if (png) fs.writeFileSync(path.join(outDir, name), Buffer.from(png, 'base64'));
}

async function main() {
    const created = await call('POST', '/session', {
        capabilities: {
            alwaysMatch: {
                'webkitgtk:browserOptions': {
                    binary: process.env.KURUN_MINIBROWSER ||
                        '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
                    args: ['--automation'],
                },
            },
        },
    });
    session = created.sessionId;
    try {
        await call('POST', `/session/${session}/window/rect`, { width: 1024, height: 700 }).catch(() => {});
        await call('POST', `/session/${session}/url`, { url });
        const shownOrFailed = await until(
            'return window.kurunShownAt !== undefined ? "shown" : (window.kurunFailed || "");', 180000);
        check(shownOrFailed === 'shown', `the window appears (${shownOrFailed})`);
        await shot('w01-window.png');
        if (shownOrFailed !== 'shown') return;
        const test = await find('button', 'ﾃｽﾄ');
        check(!!test, 'the window has its buttons');
        if (!test) return;
        await click(test);
        const answer = await find('button', '答え');
        check(!!answer, 'ﾃｽﾄ puts a question');
        const live = await until(
            'var t = document.getElementById("live").textContent; return /だい 1 もん/.test(t) ? t : "";', 5000);
        check(!!live, `the live region reads the question (${live})`);
        await shot('w02-question.png');
        await click(answer);
        check(!!(await find('button', 'つぎ')), 'the answer is marked (つぎ offered)');
        const stop = await find('button', 'やめ');
        await click(stop);
        const yes = await find('button', 'はい');
        if (yes) await click(yes);
        await find('button', 'ﾃｽﾄ');
        const end = await find('button', '終り');
        await click(end);
        const ended = await until(
            'var e = document.getElementById("ended"); return getComputedStyle(e).display != "none" ? e.textContent : "";', 10000);
        check(/おわりました/.test(ended || ''), '終り: the page says おわりました');
        await shot('w03-ended.png');
        await run('document.getElementById("again").click();');
        await sleep(500);
        const again = await until('return window.kurunShownAt !== undefined;', 60000);
        check(!!again && !!(await find('button', 'ﾃｽﾄ')), 'もういちど はじめる starts it again');
    } catch (e) {
        check(false, `no exception: ${e && e.stack || e}`);
        await shot('w99-failure.png');
    } finally {
        await call('DELETE', `/session/${session}`).catch(() => {});
    }
}

main().then(() => process.exit(failures ? 1 : 0), (e) => {
    console.error(e);
    process.exit(1);
});

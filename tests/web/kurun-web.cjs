// Drives the web app in Debian's Chromium, headless: node kurun-web.cjs URL OUT_DIR
// Prints one line per check and the figures (time to the window, memory, bytes of a first
// visit) as JSON at the end. KURUN_SERVE_LOG_FILE: the server's log of requests (serve.py with
// KURUN_SERVE_LOG=1), for the bytes; KURUN_UPDATE_URL and KURUN_UPDATE_SITE: a second server
// and the copy of the site it serves, which the update check changes.
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require(process.env.KURUN_PLAYWRIGHT || 'playwright-core');

const [url, outDir] = process.argv.slice(2);
fs.mkdirSync(outDir, { recursive: true });
const figures = {};
let failures = 0;

function check(ok, what) {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failures++;
    return ok;
}

async function controls(page) {
    return page.evaluate(() => window.kurunModule && window.kurunModule.kurunControls
        ? window.kurunModule.kurunControls() : { controls: [], modal: '' });
}

async function find(page, kind, text, timeout = 15000) {
    const until = Date.now() + timeout;
    for (;;) {
        const c = (await controls(page)).controls.find(
            (e) => e.kind === kind && (text instanceof RegExp ? text.test(e.text) : e.text === text));
        if (c || Date.now() > until) return c;
        await page.waitForTimeout(100);
    }
}

async function click(page, c) {
    await page.mouse.click(c.x + c.w / 2, c.y + c.h / 2);
}

async function shot(page, name, clip) {
    const file = path.join(outDir, name);
    return page.screenshot({ path: file, clip });
}

async function open(page) {
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kurunShownAt !== undefined, null, { timeout: 180000 });
    await page.waitForTimeout(300); // the first frames
    return page.evaluate(() => window.kurunShownAt);
}

// Where the clock face is: left of the read-out, in the layout's scale.
function faceClip(button) {
    // The ﾃｽﾄ button is at (400, 200) and 40 x 25 in the layout.
    const scale = button.w / 40;
    const left = button.x - 400 * scale, top = button.y - 200 * scale;
    return { x: left + 20 * scale, y: top + 20 * scale, width: 340 * scale, height: 340 * scale };
}

async function main() {
    const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--lang=ja'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const browser = await chromium.launch({
        executablePath: process.env.KURUN_CHROMIUM || '/usr/lib/chromium/chromium',
        headless: true,
        args,
    });
    const context = await browser.newContext({
        viewport: { width: 1280, height: 800 }, locale: 'ja-JP', hasTouch: true });
    const page = await context.newPage();
    const consoleLines = [];
    page.on('console', (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
    page.on('pageerror', (e) => consoleLines.push(`pageerror: ${e.message}`));
    try {
        figures.firstOpenMs = Math.round(await open(page));
        await shot(page, '01-window.png');
        await firstVisitBytes(page);
        const test = await find(page, 'button', 'ﾃｽﾄ');
        check(test && test.w > 0, 'the window appears with its buttons');
        if (!test) throw new Error('no window');

        // The memory of the page: the renderer's JavaScript heap and the program's memory.
        const cdp = await context.newCDPSession(page);
        const metrics = (await cdp.send('Performance.getMetrics').catch(() => ({ metrics: [] }))).metrics;
        await cdp.send('Performance.enable');
        const m2 = (await cdp.send('Performance.getMetrics')).metrics;
        const metric = (n) => (m2.concat(metrics).find((m) => m.name === n) || {}).value;
        figures.jsHeapMB = Math.round(metric('JSHeapTotalSize') / 1048576 * 10) / 10;
        figures.wasmMemoryMB = await page.evaluate(() => {
            const m = window.kurunModule;
            const buffer = m && (m.HEAPU8 ? m.HEAPU8.buffer : m.wasmMemory && m.wasmMemory.buffer);
            return buffer ? Math.round(buffer.byteLength / 1048576 * 10) / 10 : null;
        });

        await wheelNotches(page, test);

        // じどう, touched as on a tablet: the live clock's second hand moves.
        const live = await find(page, 'check', 'じどう');
        await page.touchscreen.tap(live.x + live.w / 2, live.y + live.h / 2);
        await page.waitForTimeout(1200);
        const clip = faceClip(test);
        const a = await shot(page, '02-live-a.png', clip);
        await page.waitForTimeout(2100);
        const b = await shot(page, '02-live-b.png', clip);
        const liveNow = await find(page, 'check', 'じどう');
        check(liveNow.checked && !a.equals(b), 'じどう starts the live clock and the second hand moves');
        await click(page, liveNow); // off again

        // A preference kept across a reload: 先生用 → 時刻の読み方を表示.
        const teacher = await find(page, 'menu', /先生用/);
        await click(page, teacher);
        const reading = await find(page, 'item', /時刻の読み方/);
        check(!!reading, 'the teacher\'s menu opens');
        await shot(page, '03-menu.png');
        const before = reading ? reading.checked : undefined;
        if (reading) await click(page, reading);
        await page.waitForTimeout(800); // storage.js writes back after the file is closed
        figures.reloadOpenMs = Math.round(await open(page));
        await click(page, await find(page, 'menu', /先生用/));
        const after = await find(page, 'item', /時刻の読み方/);
        check(after && after.checked === !before, 'a saved setting survives a reload');
        await page.keyboard.press('Escape');
        await page.waitForTimeout(300);

        // Help: F1 opens it, とじる closes it; Esc closes it too.
        await page.keyboard.press('F1');
        const close = await find(page, 'button', 'とじる');
        check(close && /ヘルプ/.test(close.window), `F1 opens the help (${close && close.window})`);
        await shot(page, '04-help.png');
        if (close) await click(page, close);
        await page.waitForTimeout(300);
        await page.keyboard.press('F1');
        if (await find(page, 'button', 'とじる')) {
            await page.keyboard.press('Escape');
            const gone = await page.waitForFunction(() => !window.kurunModule.kurunControls().controls
                .some((c) => c.text === 'とじる'), null, { timeout: 5000 }).then(() => true, () => false);
            check(gone, 'Esc closes the help');
        }

        // About names the browser.
        await click(page, await find(page, 'menu', /ヘルプ/));
        const aboutItem = await find(page, 'item', /バージョン/);
        if (aboutItem) await click(page, aboutItem);
        const named = await find(page, 'label', /版/);
        check(named && /ブラウザ版/.test(named.text), `About says ブラウザ版 (${named && named.text})`);
        await shot(page, '04-about.png');
        const aboutOk = await find(page, 'button', 'OK');
        if (aboutOk) await click(page, aboutOk);
        await page.waitForTimeout(300);

        // A test question, answered and marked.
        await click(page, await find(page, 'button', 'ﾃｽﾄ'));
        const answer = await find(page, 'button', '答え');
        check(!!answer, 'ﾃｽﾄ puts a question');
        await shot(page, '05-question.png');
        const asked = await liveText(page, /だい 1 もん/);
        check(/だい 1 もん/.test(asked), `the live region reads the question (${asked})`);
        await click(page, answer);
        const next = await find(page, 'button', 'つぎ');
        check(!!next, 'the answer is marked (つぎ offered)');
        const verdict = await liveText(page, /正かい|ざんねん|こたえは/);
        check(/正かい|ざんねん|こたえは/.test(verdict), `the live region reads the verdict (${verdict})`);
        check(await page.evaluate(() => {
            const c = document.getElementById('screen');
            return c.getAttribute('role') === 'application' && /ポポラン/.test(c.getAttribute('aria-label'));
        }), 'the canvas is named for a screen reader');
        await shot(page, '06-marked.png');

        // A resize rescales the layout.
        await page.setViewportSize({ width: 900, height: 560 });
        await page.waitForTimeout(1500);
        const small = await find(page, 'button', 'つぎ');
        check(small && small.w < next.w * 0.8, `a resize rescales (button ${next.w} -> ${small && small.w} px)`);
        await shot(page, '07-resized.png');

        // F2 speaks the reading through the browser (silently where it has no Japanese voice).
        await page.keyboard.press('F2');
        await page.waitForTimeout(500);
        check(!consoleLines.some((l) => l.startsWith('pageerror')), 'F2 raises no error in the page');

        if (process.env.KURUN_WEB_DIALOGS !== '0') await dialogs(page);
        await ending(page, consoleLines);
        await refusedStorage(browser);
        if (process.env.KURUN_UPDATE_URL) await update(browser);
    } catch (e) {
        check(false, `no exception: ${e && e.stack || e}`);
        await shot(page, '99-failure.png').catch(() => {});
    }
    fs.writeFileSync(path.join(outDir, 'console.txt'), consoleLines.join('\n') + '\n');
    await browser.close();
    await withoutWebGL(args);
    console.log('figures ' + JSON.stringify(figures));
    process.exit(failures ? 1 : 0);
}

// The dialogs, window-modal in the browser: やめ asks, the settings dialog saves the file.
async function dialogs(page) {
    await click(page, await find(page, 'button', 'やめ'));
    const yes = await find(page, 'button', 'はい');
    check(!!yes, 'やめ asks in a message box');
    await shot(page, '08-quit-box.png');
    if (yes) await click(page, yes);
    check(!!(await find(page, 'button', 'ﾃｽﾄ')), 'はい ends the test');

    await click(page, await find(page, 'menu', /先生用/));
    await click(page, await find(page, 'item', /問題設定/));
    const register = await find(page, 'check', /初期値/);
    check(!!register, 'the settings dialog opens');
    const lastKind = await find(page, 'check', 'すうじの時刻→はり');
    if (!register || !lastKind) return;
    await click(page, lastKind);
    // A choice of the second settings file too (NOBARIK2.SET, beside NOBARIK.SET).
    const kana = await find(page, 'check', /1ねんせいの/);
    if (kana && !kana.checked) await click(page, kana);
    if (!register.checked) await click(page, register);
    await shot(page, '09-settings.png');
    await click(page, await find(page, 'button', /設定/));
    await page.waitForTimeout(800);
    await open(page);
    await click(page, await find(page, 'menu', /先生用/));
    await click(page, await find(page, 'item', /問題設定/));
    const kept = await find(page, 'check', lastKind.text);
    check(kept && kept.checked === !lastKind.checked, 'the settings file is kept across a reload');
    const kanaKept = await find(page, 'check', /1ねんせいの/);
    check(!!kana && kanaKept && kanaKept.checked, 'the grade-1 choice (NOBARIK2.SET) is kept across a reload');
    await shot(page, '10-settings-again.png');
    // Back to the program's own words for the checks that follow, saved so.
    if (kanaKept && kanaKept.checked) {
        await click(page, kanaKept);
        const again = await find(page, 'check', /初期値/);
        if (again && !again.checked) await click(page, again);
        await click(page, await find(page, 'button', /設定/));
    } else {
        const cancel = await find(page, 'button', '取消');
        if (cancel) await click(page, cancel);
    }
    await page.waitForTimeout(300);

    // A whole test: ten questions, the score's box, the end-of-test dialog; やる starts again.
    await click(page, await find(page, 'button', 'ﾃｽﾄ'));
    for (let i = 0; i < 10; i++) {
        const a = await find(page, 'button', '答え', 5000);
        if (!a) break;
        await click(page, a);
        if (i < 9) await click(page, await find(page, 'button', 'つぎ', 5000));
    }
    const ok = await find(page, 'button', 'OK');
    check(ok && ok.window === 'テスト終り', 'the tenth answer gives the score in a box');
    const score = await liveText(page, /正かいは|ぜんもんせいかい/);
    check(/正かいは，\d+もんでした|ぜんもんせいかい/.test(score), `the live region reads the score (${score})`);
    await shot(page, '11-score.png');
    if (!ok) return;
    await click(page, ok);
    const again = await find(page, 'button', 'やる');
    check(!!again, 'then the end-of-test dialog asks');
    await shot(page, '12-end-dialog.png');
    if (!again) return;
    await click(page, await find(page, 'check', 'おなじもんだい'));
    await click(page, again);
    check(!!(await find(page, 'button', '答え')), 'やる starts the test again');
    await shot(page, '13-again.png');
}

// A browser that gives the page no storage (as a private window may): the page says so, and
// the program opens all the same.
async function refusedStorage(browser) {
    const context = await browser.newContext({ viewport: { width: 1024, height: 640 } });
    await context.addInitScript(() => {
        Object.defineProperty(window, 'indexedDB', { get() { throw new Error('refused'); } });
    });
    const page = await context.newPage();
    await open(page);
    const said = await page.evaluate(() => {
        const n = document.getElementById('notice');
        return n && getComputedStyle(n).display !== 'none' ? n.textContent : '';
    });
    check(/ほぞん/.test(said), 'refused storage: the page says so');
    check(!!(await find(page, 'button', 'ﾃｽﾄ')), 'refused storage: the program opens all the same');
    await shot(page, '14-no-storage.png');
    await context.close();
}

// The live region's text once it matches `re` (or as it is after a while).
async function liveText(page, re, timeout = 5000) {
    const until = Date.now() + timeout;
    for (;;) {
        const t = await page.evaluate(() => document.getElementById('live').textContent);
        if (re.test(t) || Date.now() > until) return t;
        await page.waitForTimeout(100);
    }
}

// The files the service worker keeps, as its list names them.
function keptFiles() {
    const sw = fs.readFileSync(path.join(process.env.KURUN_SITE || 'build-web', 'sw.js'), 'utf8');
    return JSON.parse(sw.match(/new Map\((.*)\);/)[1]).map((e) => e[0]);
}

// Waits until the page's service worker has kept every file of the app.
async function allKept(page, count, timeout = 60000) {
    return page.waitForFunction(async (n) => {
        const keys = (await caches.keys()).filter((k) => k.startsWith('kurun-'));
        if (keys.length !== 1) return false;
        return (await (await caches.open(keys[0])).keys()).length >= n;
    }, count, { timeout, polling: 200 }).then(() => true, () => false);
}

function serverLog() {
    const file = process.env.KURUN_SERVE_LOG_FILE;
    if (!file) return [];
    return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.startsWith('GET '))
        .map((l) => { const [, p, status, bytes] = l.split(' '); return { p: p.split('?')[0], status: +status, bytes: +bytes || 0 }; });
}

// A first visit downloads each file of the app once: the program through the page (and the
// service worker keeps that copy), the rest by the worker once the window is up.
async function firstVisitBytes(page) {
    const files = keptFiles();
    const kept = await allKept(page, files.length);
    check(kept, `the service worker keeps all ${files.length} files after a first visit`);
    if (!process.env.KURUN_SERVE_LOG_FILE) return;
    const log = serverLog();
    const times = (name) => log.filter((r) => r.p === '/' + name && r.status === 200).length;
    const total = log.reduce((a, r) => a + r.bytes, 0);
    const once = new Map();
    for (const r of log) once.set(r.p, Math.max(once.get(r.p) || 0, r.bytes));
    const unique = [...once.values()].reduce((a, b) => a + b, 0);
    figures.firstVisitBytes = total;
    figures.firstVisitRequests = log.length;
    check(times('kurun.wasm') === 1 && times('kurun.js') === 1,
        `a first visit fetches kurun.wasm and kurun.js once each (${times('kurun.wasm')}, ${times('kurun.js')})`);
    check(total <= unique + 64 * 1024,
        `a first visit downloads ${(total / 1048576).toFixed(2)} MB, each file about once (${(unique / 1048576).toFixed(2)} MB)`);
}

// Five notches of the browser's wheel over the hour box turn the hour five times, each way.
async function wheelNotches(page, test) {
    const scale = test.w / 40;
    const left = test.x - 400 * scale, top = test.y - 200 * scale;
    // The hour bar says what the screen shows ("ごご 3じ", or "15じ" on the 24-hour read-out):
    // taken back to the hour of the day.
    const hour = async () => {
        const v = (await controls(page)).controls.find(
            (e) => e.kind === 'value' && /^すうじの とけいの じ/.test(e.text));
        const m = v && /(\d+)/.exec(v.value);
        return m ? parseInt(m[1], 10) + (/ごご/.test(v.value) ? 12 : 0) : NaN;
    };
    await page.mouse.move(left + 490 * scale, top + 40 * scale);
    const h0 = await hour();
    const turn = async (dy) => {
        for (let i = 0; i < 5; i++) {
            await page.mouse.wheel(0, dy);
            await page.waitForTimeout(60);
        }
        await page.waitForTimeout(300);
        return hour();
    };
    const h1 = await turn(-100);
    const said = await liveText(page, /すうじの とけい：/);
    check(/すうじの とけい：/.test(said), `the live region reads the read-out's time once the wheel stops (${said})`);
    const h2 = await turn(100);
    const moved = (h1 - h0 + 24) % 24;
    check(!isNaN(h0) && (moved === 5 || moved === 19) && h2 === h0,
        `five notches of the wheel turn the hour five times each way (${h0} -> ${h1} -> ${h2})`);
}

// 終り ends the program: the page says おわりました and starts it again on a press.
async function ending(page, consoleLines) {
    const end = await find(page, 'button', '終り');
    check(!!end, 'the 終り button is there');
    if (!end) return;
    await click(page, end);
    const said = await page.waitForFunction(() => {
        const e = document.getElementById('ended');
        return getComputedStyle(e).display !== 'none' && e.textContent;
    }, null, { timeout: 10000 }).then((h) => h.jsonValue(), () => '');
    check(/おわりました/.test(said) && /もういちど はじめる/.test(said), `終り: the page says おわりました and offers a start again`);
    const canvasHidden = await page.evaluate(() => getComputedStyle(document.getElementById('screen')).display === 'none');
    check(canvasHidden, '終り: the program\'s picture is gone');
    await page.mouse.click(300, 300);
    await page.mouse.move(500, 400);
    await page.waitForTimeout(300);
    await shot(page, '15-ended.png');
    await Promise.all([page.waitForNavigation(), page.click('#again')]);
    await page.waitForFunction(() => window.kurunShownAt !== undefined, null, { timeout: 60000 });
    check(!!(await find(page, 'button', 'ﾃｽﾄ')), 'もういちど はじめる starts the program again');
    const noise = consoleLines.filter((l) => /window == 0|QWasmCursor|syncfs operations in flight/.test(l));
    check(noise.length === 0, `the console has none of the old warnings (${noise.slice(0, 2).join(' | ')})`);
}

// A browser without WebGL: the loading page says what is missing and what to do.
async function withoutWebGL(args) {
    const browser = await chromium.launch({
        executablePath: process.env.KURUN_CHROMIUM || '/usr/lib/chromium/chromium',
        headless: true,
        args: args.filter((a) => !/angle|swiftshader/.test(a)).concat(['--disable-webgl', '--disable-3d-apis']),
    });
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: 'load' });
    const failedWith = await page.waitForFunction(() => window.kurunFailed, null, { timeout: 30000 })
        .then((h) => h.jsonValue(), () => '');
    const text = await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display !== 'none'
        ? document.getElementById('loading').innerText : '');
    check(/WebGL/.test(failedWith) && /ひらけませんでした/.test(text) && /ハードウェア アクセラレーション/.test(text),
        `without WebGL the page says what is missing and what to do (${text.replace(/\s+/g, ' ').slice(0, 60)}…)`);
    await shot(page, '16-no-webgl.png');
    await browser.close();
}

// A new version on the server: it is kept and announced, but not during a test; よみなおす
// brings it.
async function update(browser) {
    const site = process.env.KURUN_UPDATE_SITE;
    const context = await browser.newContext({ viewport: { width: 1024, height: 640 } });
    const page = await context.newPage();
    await page.goto(process.env.KURUN_UPDATE_URL, { waitUntil: 'load' });
    await page.waitForFunction(() => window.kurunShownAt !== undefined, null, { timeout: 180000 });
    const files = keptFiles();
    await allKept(page, files.length);
    await click(page, await find(page, 'button', 'ﾃｽﾄ'));
    check(!!(await find(page, 'button', '答え')), 'update: a test runs');
    // The new version: a changed page and the worker listing it.
    const index = path.join(site, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8').replace('<title>', '<meta name="kurun-version" content="2">\n<title>'));
    require('child_process').execFileSync('/usr/bin/python3', ['tools/websw.py', 'web/sw.js', site]);
    // The compressed copies would be the old version's.
    for (const f of [index, path.join(site, 'sw.js')])
        for (const z of ['.br', '.gz']) fs.rmSync(f + z, { force: true });
    await page.evaluate(() => window.kurunCheckUpdate());
    const waiting = await page.waitForFunction(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return !!(r && r.waiting);
    }, null, { timeout: 60000, polling: 200 }).then(() => true, () => false);
    check(waiting, 'update: the new version is kept and waits');
    const shownDuring = await page.evaluate(() => getComputedStyle(document.getElementById('update')).display !== 'none');
    check(!shownDuring, 'update: not offered while the test runs');
    await click(page, await find(page, 'button', 'やめ'));
    const yes = await find(page, 'button', 'はい');
    if (yes) await click(page, yes);
    const offered = await page.waitForFunction(() => {
        const u = document.getElementById('update');
        return getComputedStyle(u).display !== 'none' && u.textContent;
    }, null, { timeout: 10000 }).then((h) => h.jsonValue(), () => '');
    check(/あたらしい ポポランが あります/.test(offered), 'update: once the test ends the page says あたらしい ポポランが あります');
    await shot(page, '17-update.png');
    await Promise.all([page.waitForNavigation({ timeout: 30000 }), page.click('#reload')]);
    await page.waitForFunction(() => window.kurunShownAt !== undefined, null, { timeout: 60000 });
    const version = await page.evaluate(() => {
        const m = document.querySelector('meta[name="kurun-version"]');
        return m ? m.content : '';
    });
    check(version === '2', 'update: よみなおす opens the new version');
    await context.close();
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});

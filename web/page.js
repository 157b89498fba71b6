// The page's script, after emscripten's loader in the one file telescope.js: it maps the browser's
// events to the core's calls (web/PageCore.cpp) and shows what they leave. No rule and no text of
// the calculator lives here: the inputs edit by the core's masked field, the calculation and every
// text it writes are the core's, and the captions come from the window's stored form.
'use strict';
(() => {
    const RECORD = '\x1e';
    const PART = '\x1f';
    const FOCUS = { keyboard: 0, mouse: 1, returning: 2, other: 3 };

    const form = document.getElementById('Form1');
    const inputs = [...form.querySelectorAll('input[data-field]')];
    const outputs = [...form.querySelectorAll('output[data-field]')];
    const copyButton = document.getElementById('copyResults');
    // eslint-disable-next-line no-undef
    const drawing = TelescopeDrawing.view(document.getElementById('drawing'), text => showDialog('error', text));
    const shareButton = document.getElementById('shareLink');
    const button = document.getElementById('Button1');
    const status = document.getElementById('status');
    const previousNote = document.getElementById('previousNote');
    const narrow = window.matchMedia('(max-width: 869.98px)');
    const title = document.title;

    let core = null;
    let busy = false;            // a calculation is being shown; its dialogs hold the page
    let pointerOn = null;        // the input a pointer went down on, which then gets the focus by it
    let pageLeft = false;        // the page lost the focus while an input had it
    let focusReturning = false;  // a dialog gives the focus back to where it was
    let rendering = false;       // the page itself is setting an input's value or selection
    let statusKind = '';         // what the status line says: 'copied', 'link' or nothing

    const call = (name, returns, types, args) => core.ccall(name, returns, types, args);
    const field = input => Number(input.dataset.field);

    // Shows the model's text and selection; the selection only while the input has the focus.
    function render(input) {
        const n = field(input);
        const shown = call('PageShown', 'string', ['number'], [n]);
        rendering = true;
        if (input.value !== shown)
            input.value = shown;
        if (document.activeElement === input) {
            const anchor = call('PageAnchor', 'number', ['number'], [n]);
            const caret = call('PageCaret', 'number', ['number'], [n]);
            input.setSelectionRange(Math.min(anchor, caret), Math.max(anchor, caret),
                                    caret < anchor ? 'backward' : 'forward');
        }
        rendering = false;
    }

    // The selection the browser holds, told to the model (a click, a drag, the browser's select all).
    function takeSelection(input) {
        if (rendering || document.activeElement !== input)
            return;
        const backward = input.selectionDirection === 'backward';
        const anchor = backward ? input.selectionEnd : input.selectionStart;
        const caret = backward ? input.selectionStart : input.selectionEnd;
        call('PageSelect', null, ['number', 'number', 'number'], [field(input), anchor, caret]);
    }

    function wireInput(input) {
        const n = field(input);
        input.addEventListener('pointerdown', () => { pointerOn = input; });
        input.addEventListener('focus', () => {
            const reason = pageLeft || focusReturning ? FOCUS.returning
                         : pointerOn === input ? FOCUS.mouse : FOCUS.keyboard;
            pageLeft = false;
            call('PageFocus', null, ['number', 'number'], [n, reason]);
            if (reason !== FOCUS.mouse)
                render(input);
        });
        input.addEventListener('pointerup', () => {
            pointerOn = null;
            takeSelection(input);
            call('PageMouseRelease', null, ['number'], [n]);
            render(input);
        });
        input.addEventListener('select', () => takeSelection(input));
        input.addEventListener('keydown', event => {
            if (event.isComposing || event.metaKey)
                return;
            takeSelection(input);
            const answer = call('PageKey', 'number', ['number', 'string', 'number', 'number', 'number'],
                                [n, event.key, event.shiftKey, event.ctrlKey, event.altKey]);
            if (answer === 1 || answer === 3) {
                event.preventDefault();
                render(input);
                if (answer === 3)
                    signRefusal(input);
            }
            // 0: the page's (Tab, Enter, which submits the form); 2: the clipboard event follows.
        });
        // What comes without a key (an on-screen keyboard, handwriting, dictation, a drop) follows
        // the same rules, and so does a paste: its clipboard event is let through (a page that
        // cancels it is one that refuses pastes) and its text is applied here by the field's paste
        // rule. Anything else the browser would do to the text is not let happen.
        input.addEventListener('beforeinput', event => {
            // Enter in a one-line input inserts nothing: it submits the form, which calculates.
            if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph')
                return;
            takeSelection(input);
            let data = event.data;
            if (data === null && event.dataTransfer)
                data = event.dataTransfer.getData('text/plain');
            if (!event.cancelable)
                return; // a composition: its result is judged in 'input'
            event.preventDefault();
            const answer = call('PageInput', 'number', ['number', 'string', 'string'], [n, event.inputType, data || '']);
            if (answer)
                render(input);
            if (answer === 3)
                signRefusal(input);
        });
        input.addEventListener('input', () => {
            const backward = input.selectionDirection === 'backward';
            call('PageEdit', 'number', ['number', 'string', 'number', 'number'],
                 [n, input.value, backward ? input.selectionEnd : input.selectionStart,
                  backward ? input.selectionStart : input.selectionEnd]);
            render(input);
        });
        input.addEventListener('copy', event => {
            takeSelection(input);
            event.preventDefault();
            const text = call('PageCopy', 'string', ['number'], [n]);
            if (text)
                event.clipboardData.setData('text/plain', text);
        });
        input.addEventListener('cut', event => {
            takeSelection(input);
            event.preventDefault();
            const text = call('PageCut', 'string', ['number'], [n]);
            if (text)
                event.clipboardData.setData('text/plain', text);
            render(input);
        });
        input.addEventListener('drop', event => event.preventDefault());
    }

    // A refused character: its words on the field for a moment, said by a screen reader, where the
    // window beeps. Said again at each refusal: the words are put back after the region emptied.
    function signRefusal(input) {
        const sign = document.getElementById(input.id + '-refused');
        clearTimeout(sign.hideTimer);
        clearTimeout(sign.showTimer);
        sign.textContent = '';
        sign.classList.add('shown');
        input.parentElement.classList.add('refusing');
        sign.showTimer = setTimeout(() => { sign.textContent = call('PageRefusedText', 'string', [], []); }, 20);
        sign.hideTimer = setTimeout(() => {
            sign.classList.remove('shown');
            input.parentElement.classList.remove('refusing');
            sign.textContent = '';
        }, 2500);
    }

    // A line in the status region, which a screen reader says as it changes; the same words again
    // are said again.
    function announce(text, kind) {
        clearTimeout(status.timer);
        status.textContent = '';
        statusKind = kind;
        status.timer = setTimeout(() => { status.textContent = text; }, 20);
    }

    // Shows a dialog modally and resolves once it is closed (OK, Enter, Escape), the focus back
    // where it was.
    function showDialog(id, text) {
        const dialog = document.getElementById(id);
        document.getElementById(id + '-text').textContent = text;
        const before = document.activeElement;
        return new Promise(resolve => {
            // As the window's message gives it back: an input goes on with the selection it had.
            // While the dialog is open, the only way back into an input is the dialog closing,
            // whether the browser gives the focus back itself or the page does below.
            focusReturning = true;
            dialog.addEventListener('close', () => {
                if (before && before.focus && document.activeElement !== before)
                    before.focus({ preventScroll: true });
                focusReturning = false;
                resolve();
            }, { once: true });
            dialog.showModal();
        });
    }

    function showResult(n, text) {
        const output = outputs.find(o => field(o) === n);
        output.value = text;
        output.parentElement.title = '';
        document.getElementById(output.id + '-working').textContent = '';
    }

    // The result with its unit, the first line of its hover text as in the window.
    const resultWithUnit = n => call('PageResultWithUnit', 'string', ['number'], [n]);

    function showWorking(n, lines) {
        const output = outputs.find(o => field(o) === n);
        // As the window's hover text: the whole result with its unit, then how it was found.
        output.parentElement.title = [resultWithUnit(n), ...lines].join('\n');
        document.getElementById(output.id + '-working').textContent = lines.join('\n');
    }

    // Runs the calculation in the core, then shows what it did step by step, waiting on each
    // warning as the window waits on its message.
    async function calculate({ bringIntoView = true } = {}) {
        if (busy || !core)
            return;
        busy = true;
        form.setAttribute('aria-busy', 'true');
        if (statusKind === 'copied')
            announce('', '');
        const written = new Set();
        try {
            for (const output of outputs) {
                output.parentElement.title = output.value ? resultWithUnit(field(output)) : '';
                document.getElementById(output.id + '-working').textContent = '';
                showExplain(output, false);
            }
            const log = call('PageCalculate', 'string', [], []);
            for (const record of log ? log.split(RECORD) : []) {
                const [kind, ...parts] = record.split(PART);
                if (kind === 'message') {
                    await showDialog('message', parts[0]);
                } else if (kind === 'set') {
                    const n = Number(parts[0]);
                    const input = inputs.find(i => field(i) === n);
                    if (input) {
                        render(input);
                    } else {
                        showResult(n, parts[1]);
                        written.add(n);
                    }
                } else if (kind === 'working') {
                    showWorking(Number(parts[0]), parts.slice(1));
                } else if (kind === 'error') {
                    await showDialog('error', parts[0]);
                }
            }
            copyButton.disabled = call('PageCopiedText', 'string', [], []) === '';
            showDrawing();
        } finally {
            markEarlier(written);
            for (const output of outputs)
                showExplain(output, document.getElementById(output.id + '-working').textContent !== '');
            keepInAddress();
            shareButton.disabled = false;
            busy = false;
            form.setAttribute('aria-busy', 'false');
        }
        // On a phone the results stand below the inputs: brought into view, the focus left where
        // it is, as the window keeps it.
        if (bringIntoView && narrow.matches) {
            const heading = document.querySelector('[data-place="Label21"]');
            const top = heading.getBoundingClientRect().top;
            const bottom = outputs[outputs.length - 1].parentElement.getBoundingClientRect().bottom;
            if (top < 0 || bottom > window.innerHeight) {
                const still = window.matchMedia('(prefers-reduced-motion: reduce)').matches;
                heading.scrollIntoView({ block: 'start', behavior: still ? 'auto' : 'smooth' });
            }
        }
    }

    // The results this run did not write, left by an earlier one: dimmed and marked, their texts
    // as they were.
    function markEarlier(written) {
        const words = call('PagePreviousRunText', 'string', [], []);
        let any = false;
        for (const output of outputs) {
            const earlier = output.value !== '' && !written.has(field(output));
            output.parentElement.classList.toggle('earlier', earlier);
            document.getElementById(output.id + '-previous').textContent = earlier ? words : '';
            any = any || earlier;
        }
        previousNote.textContent = words;
        previousNote.hidden = !any;
    }

    // The button that opens a result's working where it is otherwise only hover text (the wide
    // arrangement): shown once there is a working, closed at each new run.
    function showExplain(output, shown) {
        const explain = output.parentElement.querySelector('.explain');
        explain.hidden = !shown;
        setOpen(explain, false);
    }

    function setOpen(explain, open) {
        explain.setAttribute('aria-expanded', String(open));
        document.getElementById(explain.getAttribute('aria-controls')).classList.toggle('open', open);
    }

    // The address holds the inputs the latest calculation read, so that it opens them again;
    // no new entry in the history.
    function keepInAddress() {
        const url = new URL(window.location.href);
        for (const input of inputs)
            url.searchParams.set(input.name, call('PageLinkValue', 'string', ['number'], [field(input)]));
        try {
            window.history.replaceState(window.history.state, '', url.href);
        } catch (e) {
            // An address the browser does not let the page change (a file opened from disk): it
            // keeps the one it has.
        }
    }

    // Puts the inputs of the page's link (?edDB=7&edDK=3&edOSB=1&edOSK=20) in, as the core's field
    // takes them, and says which parts it could not use. Returns whether the link named any input.
    function readLink() {
        const query = new URLSearchParams(window.location.search);
        const notUsed = [];
        let named = false;
        for (const input of inputs) {
            if (!query.has(input.name))
                continue;
            named = true;
            const value = query.get(input.name);
            if (call('PageFromLink', 'number', ['number', 'string'], [field(input), value]))
                render(input);
            else
                notUsed.push(input.name + '=' + value);
        }
        if (notUsed.length)
            announce(call('PageLinkNotUsedText', 'string', ['string'], [notUsed.join(PART)]), 'link');
        return named;
    }

    // The browser's older copy command, for a page without the asynchronous clipboard (one served
    // over plain HTTP) or where that refused: a hidden text area's selection copied. Returns
    // whether the browser copied it.
    function copyByCommand(text) {
        const before = document.activeElement;
        const area = document.createElement('textarea');
        area.value = text;
        area.readOnly = true;
        area.tabIndex = -1;
        area.className = 'copy-source';
        area.setAttribute('aria-hidden', 'true');
        document.body.append(area);
        area.focus({ preventScroll: true });
        area.select();
        let copied = false;
        try {
            copied = document.execCommand('copy');
        } catch (e) {
            copied = false;
        }
        area.remove();
        if (before && before.focus)
            before.focus({ preventScroll: true });
        return copied;
    }

    // Puts the text on the clipboard and confirms it, or reports the refusal as the window does.
    async function copy(text) {
        let copied = false;
        if (navigator.clipboard && navigator.clipboard.writeText) {
            try {
                await navigator.clipboard.writeText(text);
                copied = true;
            } catch (e) {
                copied = false;
            }
        }
        if (!copied)
            copied = copyByCommand(text);
        if (copied)
            announce(call('PageCopyDoneText', 'string', [], []), 'copied');
        else
            await showDialog('error', call('PageClipboardErrorText', 'string', [], []));
    }

    async function copyResults() {
        const text = call('PageCopiedText', 'string', [], []);
        if (text)
            await copy(text);
    }

    // The link to this calculation: the system's share sheet where there is one, else the clipboard.
    async function shareLink() {
        const url = window.location.href;
        if (navigator.share) {
            try {
                await navigator.share({ title, url });
                return;
            } catch (e) {
                if (e && e.name === 'AbortError')
                    return; // the user closed the sheet
            }
        }
        await copy(url);
    }

    // The drawing of the latest calculation in the arrangement the page's width asks for.
    function showDrawing() {
        drawing.show(call('PageDrawing', 'string', ['number'], [narrow.matches ? 1 : 0]));
    }

    function start(module) {
        core = module;
        call('PageStart', null, ['string'], [title]);
        for (const output of outputs)
            output.parentElement.querySelector('.explain').setAttribute('aria-label',
                call('PageWorkingButtonName', 'string', ['number'], [field(output)]));
        for (const element of [...inputs, ...outputs])
            call('PageFieldUnit', null, ['number', 'string'], [field(element), element.dataset.unit]);
        showDrawing();
        // The core lays the drawing out for the phone's column or for the wide page: composed
        // again whenever the page crosses from one to the other.
        narrow.addEventListener('change', showDrawing);
        for (const input of inputs) {
            wireInput(input);
            render(input);
        }
        form.addEventListener('submit', () => { calculate(); });
        // Enter with Shift, Ctrl or Alt calculates nowhere, as in the window: neither the implicit
        // submission of an input nor the focused button's own click.
        form.addEventListener('keydown', event => {
            if (event.key === 'Enter' && (event.shiftKey || event.ctrlKey || event.altKey))
                event.preventDefault();
        }, { capture: true });
        // A dialog closes by Enter or Escape only without Shift, Ctrl and Alt, as the window's message.
        for (const dialog of document.querySelectorAll('dialog')) {
            dialog.addEventListener('keydown', event => {
                if ((event.key === 'Enter' || event.key === 'Escape') && (event.shiftKey || event.ctrlKey || event.altKey))
                    event.preventDefault();
            });
        }
        // On the button the arrows move on to the first input or back to the last, as in the window.
        button.addEventListener('keydown', event => {
            if (event.altKey || event.ctrlKey || event.metaKey)
                return;
            const forward = event.key === 'ArrowRight' || event.key === 'ArrowDown';
            const backward = event.key === 'ArrowLeft' || event.key === 'ArrowUp';
            if (forward || backward) {
                event.preventDefault();
                (forward ? inputs[0] : inputs[inputs.length - 1]).focus();
            }
        });
        copyButton.addEventListener('click', () => { copyResults(); });
        shareButton.addEventListener('click', () => { shareLink(); });
        // An open working closes as a popup does, at a press anywhere but on it or its own button
        // (so that its text can still be selected).
        document.addEventListener('pointerdown', event => {
            for (const explain of form.querySelectorAll('.explain[aria-expanded="true"]')) {
                const working = document.getElementById(explain.getAttribute('aria-controls'));
                if (!explain.contains(event.target) && !working.contains(event.target))
                    setOpen(explain, false);
            }
        });
        for (const explain of form.querySelectorAll('.explain')) {
            explain.addEventListener('click', () => {
                const open = explain.getAttribute('aria-expanded') !== 'true';
                for (const other of form.querySelectorAll('.explain'))
                    setOpen(other, false);
                setOpen(explain, open);
            });
            explain.addEventListener('keydown', event => {
                // Escape closes the working this button opened; anything else is the button's.
                if (event.key === 'Escape' && explain.getAttribute('aria-expanded') === 'true') {
                    event.preventDefault();
                    setOpen(explain, false);
                }
            });
        }
        window.addEventListener('blur', () => { pageLeft = inputs.includes(document.activeElement); });
        for (const control of [...inputs, button])
            control.disabled = false;
        status.textContent = '';
        if (!document.activeElement || document.activeElement === document.body)
            button.focus();
        document.documentElement.dataset.ready = 'true';
        if (readLink())
            calculate({ bringIntoView: false });
    }

    // The form never goes to the network, before the core has loaded or after: the core calculates.
    form.addEventListener('submit', event => event.preventDefault());

    // eslint-disable-next-line no-undef
    TelescopeCore().then(module => {
        start(module);
        // Once the page takes keys: the browser's number format is slow to ask the first time.
        const idle = window.requestIdleCallback || (task => setTimeout(task, 0));
        idle(() => call('PageReadSeparator', null, [], []));
    }, () => {
        // Not silent: the controls stay disabled, and the status line says why.
        status.textContent = status.dataset.failed;
    });
})();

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
    const button = document.getElementById('Button1');
    const title = document.title;

    let core = null;
    let busy = false;            // a calculation is being shown; its dialogs hold the page
    let pointerOn = null;        // the input a pointer went down on, which then gets the focus by it
    let pageLeft = false;        // the page lost the focus while an input had it
    let focusReturning = false;  // a dialog gives the focus back to where it was
    let rendering = false;       // the page itself is setting an input's value or selection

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
            if (answer === 1) {
                event.preventDefault();
                render(input);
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
            if (call('PageInput', 'number', ['number', 'string', 'string'], [n, event.inputType, data || '']))
                render(input);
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
    async function calculate() {
        if (busy)
            return;
        busy = true;
        form.setAttribute('aria-busy', 'true');
        try {
            for (const output of outputs) {
                output.parentElement.title = output.value ? resultWithUnit(field(output)) : '';
                document.getElementById(output.id + '-working').textContent = '';
            }
            const log = call('PageCalculate', 'string', [], []);
            for (const record of log ? log.split(RECORD) : []) {
                const [kind, ...parts] = record.split(PART);
                if (kind === 'message') {
                    await showDialog('message', parts[0]);
                } else if (kind === 'set') {
                    const n = Number(parts[0]);
                    const input = inputs.find(i => field(i) === n);
                    if (input)
                        render(input);
                    else
                        showResult(n, parts[1]);
                } else if (kind === 'working') {
                    showWorking(Number(parts[0]), parts.slice(1));
                } else if (kind === 'error') {
                    await showDialog('error', parts[0]);
                }
            }
            copyButton.disabled = call('PageCopiedText', 'string', [], []) === '';
        } finally {
            busy = false;
            form.setAttribute('aria-busy', 'false');
        }
    }

    async function copyResults() {
        const text = call('PageCopiedText', 'string', [], []);
        if (text)
            await navigator.clipboard.writeText(text);
    }

    function start(module) {
        core = module;
        call('PageStart', null, ['string'], [title]);
        for (const element of [...inputs, ...outputs])
            call('PageFieldUnit', null, ['number', 'string'], [field(element), element.dataset.unit]);
        for (const input of inputs) {
            wireInput(input);
            render(input);
        }
        form.addEventListener('submit', event => {
            event.preventDefault();
            calculate();
        });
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
        window.addEventListener('blur', () => { pageLeft = inputs.includes(document.activeElement); });
        document.documentElement.dataset.ready = 'true';
    }

    // eslint-disable-next-line no-undef
    TelescopeCore().then(start).then(() => {
        // Once the page takes keys: the browser's number format is slow to ask the first time.
        const idle = window.requestIdleCallback || (task => setTimeout(task, 0));
        idle(() => call('PageReadSeparator', null, [], []));
    });
})();

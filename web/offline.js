// The page's copy for use without a network (the service worker, sw.js), seen from the page: it
// registers the worker once the page has loaded, offers a newer build that waits («Обновить»
// reloads every open page of the site into it, and nothing else ever does), and says so, once, when
// this build could not be kept for use offline (the host already serves another build, an upload
// is under way, or the host alters the files).
'use strict';
(() => {
    if (!('serviceWorker' in navigator))
        return;
    const build = document.documentElement.dataset.build;
    const update = document.getElementById('update');
    const offline = document.getElementById('offline');
    let reloading = false;

    // The build a worker holds; null from one that does not say (an older one) or never answers.
    function buildOf(worker) {
        if (!worker)
            return Promise.resolve(null);
        return new Promise(resolve => {
            const channel = new MessageChannel();
            channel.port1.onmessage = event => resolve(event.data);
            setTimeout(() => resolve(null), 3000);
            worker.postMessage({ type: 'build' }, [channel.port2]);
        });
    }

    // A worker done installing, or given up on: resolves once it is no longer installing.
    function settled(worker) {
        return new Promise(resolve => {
            const check = () => {
                if (worker.state !== 'installing') {
                    worker.removeEventListener('statechange', check);
                    resolve(worker.state);
                }
            };
            worker.addEventListener('statechange', check);
            check();
        });
    }

    // A newer build waiting behind the one that serves this page.
    async function offer(worker) {
        if (!navigator.serviceWorker.controller || await buildOf(worker) === build)
            return;
        update.hidden = false;
        update.querySelector('button').onclick = () => worker.postMessage({ type: 'take-over' });
    }

    // A worker being installed, offered once it waits.
    function follow(worker) {
        settled(worker).then(state => { if (state === 'installed') offer(worker); });
    }

    async function watch(registration) {
        registration.addEventListener('updatefound', () => follow(registration.installing));
        if (registration.waiting)
            offer(registration.waiting);
        // A newer build looked for on every visit: the browser's own check after a navigation
        // comes late or not at all, and a page that is only ever reloaded would never see one.
        if (registration.installing)
            follow(registration.installing);
        else
            await registration.update().catch(() => {});
        const installing = registration.installing;
        const installed = installing && await settled(installing) !== 'redundant' ? installing : null;
        const kept = await Promise.all([registration.active, registration.waiting, installed].map(buildOf));
        if (!kept.includes(build))
            offline.hidden = false;
    }

    // The worker that serves this page was replaced (after «Обновить» here or in another tab).
    navigator.serviceWorker.addEventListener('controllerchange', () => {
        if (!reloading) {
            reloading = true;
            location.reload();
        }
    });

    // After everything the page loads itself, so that the copy does not compete with it.
    const register = () => navigator.serviceWorker.register('sw.js').then(watch, () => { offline.hidden = false; });
    if (document.readyState === 'complete')
        register();
    else
        window.addEventListener('load', register, { once: true });
})();

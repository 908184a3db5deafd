// For hosts that cannot send headers: a service worker that gives every response of this
// site the two cross-origin isolation headers the engine's thread needs. The page
// registers it only when it finds itself not isolated, and reloads once under it.

self.addEventListener('install', () => self.skipWaiting());
self.addEventListener('activate', (event) => event.waitUntil(self.clients.claim()));

self.addEventListener('fetch', (event) => {
    const request = event.request;
    // Requests the worker may not replay as they are.
    if (request.cache === 'only-if-cached' && request.mode !== 'same-origin') return;
    event.respondWith(
        fetch(request).then((response) => {
            if (response.status === 0) return response;
            const headers = new Headers(response.headers);
            headers.set('Cross-Origin-Opener-Policy', 'same-origin');
            headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
            return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
        }),
    );
});

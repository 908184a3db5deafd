// The page side of the web platform layer: what the module asks of the page that hosts it
// (declared in Page.h). The page provides the hooks on the module object it creates:
//
//   orvaneMessageBox({owner, message, caption, flags}, close)   shows a modal box and calls
//                                                               close(button) when it goes
//   orvaneClassIconChanged(window, iconFileBytes or null)       the window's icon changed
//   orvaneProcessExit(exitCode)                                 the module ended its process
//
// Without them a box is one line on the console and closes at once with OK.

mergeInto(LibraryManager.library, {
    $orvaneWebText: function(address) {
        var end = address;
        while (HEAPU8[end] !== 0) ++end;
        // A copy: the decoder does not read shared memory.
        return new TextDecoder('utf-8').decode(HEAPU8.slice(address, end));
    },

    orvane_web_show_message_box__deps: ['$orvaneWebText'],
    orvane_web_show_message_box__proxy: 'async',
    orvane_web_show_message_box__sig: 'viiiii',
    orvane_web_show_message_box: function(owner, text, caption, flags, closed) {
        var done = false;
        var close = function(button) {
            if (done) return;
            done = true;
            if (closed) {
                // The word stays 0 until the box is closed: a page that names no button
                // closed it with OK.
                var code = button | 0;
                Atomics.store(HEAP32, closed >> 2, code !== 0 ? code : 1);
                Atomics.notify(HEAP32, closed >> 2);
            }
        };
        var box = {
            owner: owner >>> 0,
            message: orvaneWebText(text),
            caption: orvaneWebText(caption),
            flags: flags >>> 0
        };
        var show = Module['orvaneMessageBox'];
        if (typeof show !== 'function') {
            err(box.caption + ': ' + box.message);
            close(1);
            return;
        }
        try {
            show(box, close);
        } catch (e) {
            err('message box: ' + e);
            close(-1);
        }
    },

    orvane_web_class_icon_changed__proxy: 'sync',
    orvane_web_class_icon_changed__sig: 'viii',
    orvane_web_class_icon_changed: function(window, iconFile, iconBytes) {
        var changed = Module['orvaneClassIconChanged'];
        if (typeof changed !== 'function') return;
        changed(window >>> 0, iconFile ? HEAPU8.slice(iconFile, iconFile + iconBytes) : null);
    },

    orvane_web_process_exit__proxy: 'sync',
    orvane_web_process_exit__sig: 'vi',
    orvane_web_process_exit: function(exitCode) {
        var exited = Module['orvaneProcessExit'];
        if (typeof exited === 'function') exited(exitCode >>> 0);
    }
});

// The page script continued, inside the function that page.js opens (BrowserPageScript.cpp lists
// the parts in the order they are joined): the top element kept across a zoom; the view's state.
    // --- The element at the top of the view stays there when the zoom or the view's width changes
    // (a panel docked, undocked, slid out or maximised): the engine keeps the scroll offset in CSS
    // pixels while the text reflows to the new width, which would carry the verse the user was reading
    // out of view. The element (the verse container in Bible text, else the nearest block) and the
    // part of it at the view's top are kept, and brought back to the same place once the zoom or the
    // width has taken effect (the device pixel ratio follows the zoom).
    var topAnchor = null; // {element, fraction (of its height, at y), y (viewport), ratio, width}

    function anchorElement(element) {
        var block = null;
        for (var e = element; e && e.nodeType === 1 && e !== document.body && e !== document.documentElement;
             e = e.parentElement) {
            if (/^Zqvbidvctnr\d+$/.test(e.id || ''))
                return e;
            if (!block) {
                var display = window.getComputedStyle(e).display;
                if (display !== 'inline' && display !== 'contents')
                    block = e;
            }
        }
        return block;
    }

    function recordTopAnchor() {
        topAnchor = null;
        var xs = [2, Math.trunc(window.innerWidth / 4), Math.trunc(window.innerWidth / 2)];
        for (var y = 2; y < window.innerHeight / 2; y += 8) {
            for (var i = 0; i < xs.length; i++) {
                var element = anchorElement(document.elementFromPoint(xs[i], y));
                var rect = element ? element.getBoundingClientRect() : null;
                if (rect && rect.height > 0 && rect.top <= y && y < rect.bottom) {
                    topAnchor = {element: element, fraction: (y - rect.top) / rect.height, y: y,
                                 ratio: window.devicePixelRatio, width: window.innerWidth};
                    return;
                }
            }
        }
    }

    // On a scroll or a resize: after a change of zoom or width the kept element goes back to its
    // place; the element at the top is then noted anew. A view of no size (hidden) keeps the anchor.
    function keepTopAnchor() {
        if (window.innerWidth <= 0 || window.innerHeight <= 0)
            return;
        var anchor = topAnchor;
        var changed = anchor &&
            (anchor.ratio !== window.devicePixelRatio || anchor.width !== window.innerWidth);
        if (changed && anchor.element.isConnected) {
            var rect = anchor.element.getBoundingClientRect();
            var shift = Math.round(rect.top + anchor.fraction * rect.height - anchor.y);
            if (shift !== 0)
                window.scrollBy(0, shift);
        }
        recordTopAnchor();
    }

    function viewState() {
        var root = document.documentElement;
        return {
            x: Math.round(window.scrollX),
            y: Math.round(window.scrollY),
            height: root ? root.scrollHeight : 0,
            viewportWidth: window.innerWidth,
            viewportHeight: window.innerHeight,
            topVerse: topVerse()
        };
    }


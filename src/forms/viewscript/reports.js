// The page script continued, inside the function that page.js opens (BrowserPageScript.cpp lists
// the parts in the order they are joined): the reports to the view and the web channel.
    function report(name) {
        if (!bridge || !complete)
            return;
        var args = [serial].concat(Array.prototype.slice.call(arguments, 1));
        bridge[name].apply(bridge, args);
    }

    function tryComplete() {
        if (!bridge || !loaded || complete)
            return;
        complete = true;
        recordTopAnchor();
        bridge.documentComplete(serial, viewState(), selectionState());
        // The frame after next is on the screen: the view may stop covering the engine's area.
        requestAnimationFrame(function () {
            requestAnimationFrame(function () { bridge.painted(serial); });
        });
    }

    document.addEventListener('click', function (event) {
        var link = linkOf(elementOf(event.target));
        if (!link)
            return;
        // The view decides what a link does: the engine never navigates by itself.
        event.preventDefault();
        var href = link.getAttribute('href');
        if (href)
            report('linkClick', href, hit(event, false));
    }, true);

    document.addEventListener('auxclick', function (event) {
        if (linkOf(elementOf(event.target)))
            event.preventDefault();
    }, true);

    document.addEventListener('dblclick', function (event) {
        var h = hit(event, true);
        var selection = window.getSelection();
        h.word = selection ? selection.toString() : '';
        report('dblClick', h);
    }, true);

    document.addEventListener('mousedown', function (event) { report('mouse', 'down', hit(event, false)); }, true);
    // The selection goes with the report: the menu is built from the selection the click left, which
    // the "selectionchange" report brings only later.
    document.addEventListener('contextmenu', function (event) {
        var h = hit(event, true);
        h.selection = selectionState();
        report('mouse', 'context', h);
    }, true);
    document.addEventListener('mouseup', function (event) { report('mouse', 'up', hit(event, false)); }, true);

    function reportLinkHover(href) {
        if (href !== lastLinkHover) {
            lastLinkHover = href;
            report('linkHover', href);
        }
    }

    document.addEventListener('mousemove', function (event) {
        var h = hit(event, true);
        reportLinkHover(h.href);
        report('mouse', 'move', h);
    }, true);

    // The element under the pointer also changes without a move, when the page scrolls or changes
    // under it: the engine then reports the new element as "mouseover" (no "mousemove").
    document.addEventListener('mouseover', function (event) {
        var link = linkOf(elementOf(event.target));
        reportLinkHover(link ? (link.getAttribute('href') || '') : '');
    }, true);

    document.addEventListener('mouseout', function (event) {
        if (!event.relatedTarget)
            reportLinkHover(''); // out of the document
    }, true);

    document.addEventListener('mouseleave', function () { reportLinkHover(''); }, true);

    window.addEventListener('wheel', function (event) {
        // Ctrl+wheel zooms through the view (in steps of its own), never by the engine.
        if (event.ctrlKey)
            event.preventDefault();
        var h = hit(event, false);
        h.wheelDelta = Math.round(event.wheelDelta || -event.deltaY || 0);
        report('wheel', h);
    }, {capture: true, passive: false});

    // A selection never starts in the margin, the verse widgets or an "Iqvnoselect" part.
    function onSelectStart(event) {
        var h = hit(event, false);
        if (!h.selectable)
            event.preventDefault();
        report('selectStart', h);
    }
    document.addEventListener('selectstart', onSelectStart, true);
    document.addEventListener('selectionchange', function () { report('selection', selectionState()); });
    window.addEventListener('scroll', function () {
        keepTopAnchor();
        report('scroll', viewState());
    });
    window.addEventListener('resize', function () {
        keepTopAnchor();
        report('scroll', viewState());
    });
    window.addEventListener('load', function () {
        loaded = true;
        tryComplete();
    });

    var webChannel = new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.qvview;
        if (document.readyState === 'complete')
            loaded = true;
        tryComplete();
    });
    // A reply can arrive after the page that asked was replaced by this one (replies travel on the
    // view's one transport): it finds no callback here and is dropped instead of throwing.
    var handleResponse = webChannel.handleResponse;
    webChannel.handleResponse = function (message) {
        if (message && typeof webChannel.execCallbacks[message.id] === 'function')
            handleResponse(message);
    };


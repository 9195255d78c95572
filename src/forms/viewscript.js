// The HTML view's own page script. It runs in the application's JavaScript world (the page's own
// scripts never run), reports what happens in the document to the view through the web channel
// object "qvview", and carries out the view's commands (window.qvview).
//
// Every report carries the page serial from the page address (query "p"), so that reports of a page
// that has been replaced are dropped. Positions are CSS pixels relative to the viewport.
(function () {
    'use strict';
    var match = /[?&]p=(\d+)/.exec(window.location.search);
    if (!match || window.top !== window)
        return;
    var serial = parseInt(match[1], 10);
    var bridge = null;
    var loaded = false;
    var complete = false;
    var lastLinkHover = '';

    function idNumber(element, prefix) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var id = e.id;
            if (id && id.length > prefix.length && id.lastIndexOf(prefix, 0) === 0) {
                var rest = id.substring(prefix.length);
                if (/^\d+$/.test(rest))
                    return parseInt(rest, 10);
            }
        }
        return -1;
    }

    function verseTag(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var id = e.id || '';
            var m = /^(?:Xqvbidvt|Yqvbidvttd)(.*)$/.exec(id);
            if (m)
                return /^\d+$/.test(m[1]) ? parseInt(m[1], 10) : -1;
        }
        return -1;
    }

    function listIndex(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var cls = typeof e.className === 'string' ? e.className : '';
            if (cls.lastIndexOf('Wqvvli', 0) === 0) {
                var rest = cls.substring(6);
                return /^\d+$/.test(rest) ? parseInt(rest, 10) : -1;
            }
        }
        return -1;
    }

    function linkOf(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var tag = e.tagName;
            if (tag === 'A' || tag === 'AREA')
                return e;
        }
        return null;
    }

    // The nearest element whose class is exactly "Cqvbcvtag" (a verse-number cell): its id.
    function verseTagCell(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            if (e.className === 'Cqvbcvtag')
                return e.id || '';
        }
        return '';
    }

    // True when the element or an ancestor is a word span of the user's highlights (id "qv_vw_...").
    function inHighlightSpan(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            if (e.id && e.id.lastIndexOf('qv_vw_', 0) === 0)
                return true;
        }
        return false;
    }

    // Word ids of the user's highlights. The word spans of a verse text (id "qv_vw_<verse>_<version>_<n>"
    // around each word) are not in the document: one element per word makes the engine's layout of a
    // chapter several times slower. The page keeps the text with its spans in the attribute
    // "data-qvwords" of a span around the text shown, and the ids come back where they are needed:
    // in the HTML of a selection and in the report of the point under the mouse.
    var kWordHolder = 'data-qvwords';
    var keptWords = new WeakMap();

    // The nearest element (of a node or its parent) that keeps its text's word spans, or null.
    function wordHolder(node) {
        var e = node && node.nodeType === 3 ? node.parentElement : node;
        for (; e && e.nodeType === 1; e = e.parentElement) {
            if (e.hasAttribute(kWordHolder))
                return e;
        }
        return null;
    }

    // The id of the word span around a text node of kept text, '' when none.
    function keptWordId(node, root) {
        for (var e = node.parentNode; e && e !== root; e = e.parentNode) {
            if (e.nodeType === 1 && e.id && e.id.lastIndexOf('qv_vw_', 0) === 0)
                return e.id;
        }
        return '';
    }

    // The words of a holder's text in text order, each {id, start, end} in UTF-16 units of the
    // holder's text; null when the kept text is not the text shown (its words are then unknown).
    function holderWords(holder) {
        var kept = keptWords.get(holder);
        if (kept === undefined) {
            // A template's contents are parsed without being shown or loading anything.
            var template = document.createElement('template');
            template.innerHTML = holder.getAttribute(kWordHolder) || '';
            var root = template.content;
            var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
            var text = '';
            var words = [];
            for (var node = walker.nextNode(); node; node = walker.nextNode()) {
                var id = keptWordId(node, root);
                var last = words.length ? words[words.length - 1] : null;
                if (id && last && last.id === id && last.end === text.length)
                    last.end += node.data.length;
                else if (id)
                    words.push({id: id, start: text.length, end: text.length + node.data.length});
                text += node.data;
            }
            kept = {text: text, words: words};
            keptWords.set(holder, kept);
        }
        return kept.text === holder.textContent ? kept.words : null;
    }

    // Where each text node of the holder starts in the holder's text.
    function textStarts(holder) {
        var starts = new Map();
        var walker = document.createTreeWalker(holder, NodeFilter.SHOW_TEXT);
        var at = 0;
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            starts.set(node, at);
            at += node.data.length;
        }
        return starts;
    }

    function charContains(node, index, x, y) {
        var range = document.createRange();
        range.setStart(node, index);
        range.setEnd(node, index + 1);
        var rects = range.getClientRects();
        for (var i = 0; i < rects.length; i++) {
            var r = rects[i];
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        }
        return false;
    }

    // The id of the kept word whose character lies under the point (client pixels), '' when none.
    function wordIdAt(element, x, y) {
        var holder = wordHolder(element);
        if (!holder || !document.caretRangeFromPoint)
            return '';
        var words = holderWords(holder);
        var range = document.caretRangeFromPoint(x, y);
        if (!words || !range || range.startContainer.nodeType !== 3 || !holder.contains(range.startContainer))
            return '';
        var node = range.startContainer;
        var base = textStarts(holder).get(node);
        // The caret stands before or after the character under the point.
        for (var i = Math.max(0, range.startOffset - 1); i <= range.startOffset && i < node.data.length; i++) {
            for (var k = 0; k < words.length; k++) {
                if (words[k].start <= base + i && base + i < words[k].end && charContains(node, i, x, y))
                    return words[k].id;
            }
        }
        return '';
    }

    // Wraps the parts of words that a copied text node holds in spans with the words' ids; the copy
    // holds the holder's text from `at` on.
    function wrapWords(copy, at, words) {
        for (var k = words.length - 1; k >= 0; k--) {
            var from = Math.max(words[k].start, at);
            var to = Math.min(words[k].end, at + copy.data.length);
            if (from >= to)
                continue;
            if (to - at < copy.data.length)
                copy.splitText(to - at);
            var part = from > at ? copy.splitText(from - at) : copy;
            var span = document.createElement('span');
            span.id = words[k].id;
            part.parentNode.insertBefore(span, part);
            span.appendChild(part);
        }
    }

    // The copied contents of a range with the word spans of the verse texts it touches put back, as
    // the document would have them; the holders' attribute is left out (it names every word).
    function withWordSpans(range, fragment) {
        var holders = fragment.querySelectorAll('[' + kWordHolder + ']');
        for (var h = 0; h < holders.length; h++)
            holders[h].removeAttribute(kWordHolder);
        var root = range.commonAncestorContainer;
        if (!wordHolder(root) && !(root.nodeType === 1 && root.querySelector('[' + kWordHolder + ']')))
            return fragment;
        // The text nodes the range touches in document order, one copy of each in the fragment.
        var live = [];
        if (root.nodeType === 3) {
            live.push(root);
        } else {
            var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
            for (var node = walker.nextNode(); node; node = walker.nextNode()) {
                if (range.intersectsNode(node))
                    live.push(node);
            }
        }
        var copies = [];
        var copyWalker = document.createTreeWalker(fragment, NodeFilter.SHOW_TEXT);
        for (var copy = copyWalker.nextNode(); copy; copy = copyWalker.nextNode())
            copies.push(copy);
        if (live.length !== copies.length)
            return fragment;
        var work = [];
        var starts = new Map();
        for (var i = 0; i < live.length; i++) {
            var from = live[i] === range.startContainer ? range.startOffset : 0;
            if (copies[i].data !== live[i].data.substr(from, copies[i].data.length))
                return fragment; // not the copy expected: no ids rather than wrong ones
            var holder = wordHolder(live[i]);
            var words = holder ? holderWords(holder) : null;
            if (!words)
                continue;
            if (!starts.has(holder))
                starts.set(holder, textStarts(holder));
            work.push({copy: copies[i], at: starts.get(holder).get(live[i]) + from, words: words});
        }
        for (var w = 0; w < work.length; w++)
            wrapWords(work[w].copy, work[w].at, work[w].words);
        return fragment;
    }

    function selectable(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var list = e.classList;
            if (list && (list.contains('Eqvtblvsmargin') || list.contains('Fqvtrversewidgets') ||
                         list.contains('Iqvnoselect')))
                return false;
        }
        return true;
    }

    function wordAt(x, y) {
        var range = document.caretRangeFromPoint ? document.caretRangeFromPoint(x, y) : null;
        if (!range || !range.startContainer || range.startContainer.nodeType !== 3)
            return '';
        var text = range.startContainer.data;
        var start = range.startOffset;
        var end = start;
        var word = /[\w\u00C0-\uFFFF'\u2019]/;
        while (start > 0 && word.test(text.charAt(start - 1)))
            start--;
        while (end < text.length && word.test(text.charAt(end)))
            end++;
        return text.substring(start, end);
    }

    function elementOf(target) {
        return target && target.nodeType === 3 ? target.parentElement : target;
    }

    function hit(event, withWord) {
        var element = elementOf(event.target);
        var link = linkOf(element);
        var wordId = wordIdAt(element, event.clientX, event.clientY);
        return {
            x: Math.round(event.clientX || 0),
            y: Math.round(event.clientY || 0),
            button: event.button || 0,
            ctrl: !!event.ctrlKey,
            shift: !!event.shiftKey,
            alt: !!event.altKey,
            id: wordId || (element && element.id ? element.id : ''),
            href: link ? (link.getAttribute('href') || '') : '',
            verse: idNumber(element, 'Zqvbidvctnr'),
            verseTag: verseTag(element),
            listIndex: listIndex(element),
            verseTagCell: verseTagCell(element),
            highlightSpan: !!wordId || inHighlightSpan(element),
            selectable: selectable(element),
            word: withWord ? wordAt(event.clientX, event.clientY) : '',
            wheelDelta: 0
        };
    }

    function topVerse() {
        return idNumber(document.elementFromPoint(2, 2), 'Zqvbidvctnr');
    }

    // --- The element at the top of the view stays there when the zoom changes: the engine keeps the
    // scroll offset in CSS pixels while the text reflows to the new width, which would carry the verse
    // the user was reading out of view. The element (the verse container in Bible text, else the
    // nearest block) and the part of it at the view's top are kept, and brought back to the same place
    // once the zoom has taken effect (the device pixel ratio follows the zoom; a panel resized at the
    // same zoom keeps the engine's own behaviour).
    var topAnchor = null; // {element, fraction (of its height, at y), y (viewport), ratio}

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
                                 ratio: window.devicePixelRatio};
                    return;
                }
            }
        }
    }

    // On a scroll or a resize: after a zoom change the kept element goes back to its place; the
    // element at the top is then noted anew.
    function keepTopAnchor() {
        var anchor = topAnchor;
        if (anchor && anchor.ratio !== window.devicePixelRatio && anchor.element.isConnected) {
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

    // --- the selection and its words

    // Characters of words, as the view's word look-ups take them.
    var kWordChar = /[\w\u00C0-\uFFFF'\u2019]/;

    // The nearest ancestor (of a node or its parent) laid out as a block: words do not run across it.
    function blockOf(node) {
        for (var e = node.nodeType === 3 ? node.parentElement : node; e && e !== document.body; e = e.parentElement) {
            var display = window.getComputedStyle(e).display;
            if (display !== 'inline' && display !== 'contents')
                return e;
        }
        return document.body || document.documentElement;
    }

    // The nearest non-empty text node before (or after) a text node in the same block, or null.
    function adjacentText(node, forward) {
        var walker = document.createTreeWalker(blockOf(node), NodeFilter.SHOW_TEXT);
        walker.currentNode = node;
        for (var n = forward ? walker.nextNode() : walker.previousNode(); n;
             n = forward ? walker.nextNode() : walker.previousNode()) {
            if (n.data.length)
                return n;
        }
        return null;
    }

    // The character just before (or at) a point of a text node, as {node, offset}; null at an edge.
    function charBefore(node, offset) {
        if (offset > 0)
            return {node: node, offset: offset - 1};
        var previous = adjacentText(node, false);
        return previous ? {node: previous, offset: previous.data.length - 1} : null;
    }

    function charAfter(node, offset) {
        if (offset < node.data.length)
            return {node: node, offset: offset};
        var next = adjacentText(node, true);
        return next ? {node: next, offset: 0} : null;
    }

    function isWordChar(at) {
        return !!at && kWordChar.test(at.node.data.charAt(at.offset));
    }

    // True when a point of the text lies inside a word (word characters on both sides of it).
    function insideWord(node, offset) {
        return node.nodeType === 3 && isWordChar(charBefore(node, offset)) && isWordChar(charAfter(node, offset));
    }

    // The start of the word a point lies in, as {node, offset}.
    function wordStart(node, offset) {
        for (var at = charBefore(node, offset); isWordChar(at); at = charBefore(node, offset)) {
            node = at.node;
            offset = at.offset;
        }
        return {node: node, offset: offset};
    }

    function wordEnd(node, offset) {
        for (var at = charAfter(node, offset); isWordChar(at); at = charAfter(node, offset)) {
            node = at.node;
            offset = at.offset + 1;
        }
        return {node: node, offset: offset};
    }

    // A copy of the range whose ends, where they lie inside a word, are moved out to the whole word.
    function wordsRange(range) {
        var words = range.cloneRange();
        if (insideWord(range.startContainer, range.startOffset)) {
            var start = wordStart(range.startContainer, range.startOffset);
            words.setStart(start.node, start.offset);
        }
        if (insideWord(range.endContainer, range.endOffset)) {
            var end = wordEnd(range.endContainer, range.endOffset);
            words.setEnd(end.node, end.offset);
        }
        return words;
    }

    // The HTML of the ranges, with the word spans of the verse texts they touch.
    function rangesHtml(ranges) {
        var box = document.createElement('div');
        for (var i = 0; i < ranges.length; i++)
            box.appendChild(withWordSpans(ranges[i], ranges[i].cloneContents()));
        return box.innerHTML;
    }

    function selectionRanges(selection) {
        var ranges = [];
        for (var i = 0; i < selection.rangeCount; i++)
            ranges.push(selection.getRangeAt(i));
        return ranges;
    }

    // The selection as the view's mirror keeps it: its text, its HTML, and the HTML it would have
    // widened to whole words (so the view can answer at once and widen it afterwards).
    function selectionState() {
        var selection = window.getSelection();
        var exists = !!selection && selection.type === 'Range' && !selection.isCollapsed;
        if (!exists)
            return {exists: false, text: '', html: '', wordsHtml: ''};
        var ranges = selectionRanges(selection);
        var words = ranges.map(wordsRange);
        var html = rangesHtml(ranges);
        // Most selections end between words: their HTML is not made twice (a whole page is large).
        var widened = words.some(function (range, i) {
            return range.compareBoundaryPoints(Range.START_TO_START, ranges[i]) !== 0 ||
                   range.compareBoundaryPoints(Range.END_TO_END, ranges[i]) !== 0;
        });
        return {exists: true, text: selection.toString(), html: html, wordsHtml: widened ? rangesHtml(words) : html};
    }

    function selectRange(range) {
        var selection = window.getSelection();
        selection.removeAllRanges();
        selection.addRange(range);
    }

    // The word under a point (client pixels) as a range, or null when no word lies there.
    function wordRangeAt(x, y) {
        var caret = document.caretRangeFromPoint ? document.caretRangeFromPoint(x, y) : null;
        if (!caret || caret.startContainer.nodeType !== 3)
            return null;
        var node = caret.startContainer;
        var offset = caret.startOffset;
        if (!isWordChar(charAfter(node, offset)) && !isWordChar(charBefore(node, offset)))
            return null;
        var start = wordStart(node, offset);
        var end = wordEnd(node, offset);
        var range = document.createRange();
        range.setStart(start.node, start.offset);
        range.setEnd(end.node, end.offset);
        return range;
    }

    var selectionCommands = {
        selectAll: function () {
            if (document.body)
                window.getSelection().selectAllChildren(document.body);
        },
        selectNone: function () { window.getSelection().removeAllRanges(); },
        // Selects the word under the point (client pixels); false when none lies there.
        selectWordAt: function (x, y) {
            var range = wordRangeAt(x, y);
            if (range)
                selectRange(range);
            return !!range;
        },
        // Selects the text of the element with that id; false when there is none.
        selectElementText: function (id) {
            var element = document.getElementById(id);
            if (!element)
                return false;
            var range = document.createRange();
            range.selectNodeContents(element);
            selectRange(range);
            return true;
        },
        // Widens the selection to whole words (a text selection of one range only).
        expandSelectionToWords: function () {
            var selection = window.getSelection();
            if (selection.type !== 'Range' || selection.rangeCount !== 1)
                return false;
            selectRange(wordsRange(selection.getRangeAt(0)));
            return true;
        },
        // Text selection on or off for the whole page (a style of our own that the page cannot undo).
        setSelectable: function (on) {
            var style = document.getElementById('qvnoselectstyle');
            if (on && style)
                style.remove();
            if (!on && !style) {
                style = document.createElement('style');
                style.id = 'qvnoselectstyle';
                style.textContent = '* { -webkit-user-select: none !important; user-select: none !important; }';
                (document.head || document.documentElement).appendChild(style);
            }
        }
    };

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

    function scrollElementToTop(element) {
        if (!element)
            return false;
        element.scrollIntoView(true);
        return true;
    }

    function documentTop(element) {
        return element.getBoundingClientRect().top + window.scrollY;
    }

    // The scroll position that brings the element's middle to the middle of the view.
    function middleTarget(element) {
        return Math.max(0, Math.round(documentTop(element) + Math.trunc(element.offsetHeight / 2) -
                                      Math.trunc(window.innerHeight / 2)));
    }

    // An element reference of the view: an element id, or "." and a class name for the first element
    // in document order whose class is exactly that name.
    function resolve(ref) {
        if (!ref)
            return null;
        if (ref.charAt(0) !== '.')
            return document.getElementById(ref);
        var name = ref.substring(1);
        var list = document.getElementsByClassName(name);
        for (var i = 0; i < list.length; i++) {
            if (list[i].className === name)
                return list[i];
        }
        return null;
    }

    // The elements whose class is the given name, compared without case, in document order.
    function elementsOfClass(name) {
        var lower = name.toLowerCase();
        var all = document.body ? document.body.getElementsByTagName('*') : [];
        var found = [];
        for (var i = 0; i < all.length; i++) {
            var cls = all[i].className;
            if (typeof cls === 'string' && cls.toLowerCase() === lower)
                found.push(all[i]);
        }
        return found;
    }

    // Wraps characters start..end (exclusive) of a text map in spans, one per text node the range
    // touches (so a range survives markup inside the text), and returns them in document order;
    // `decorate` styles each new span. Several ranges of one map must be wrapped from the last to
    // the first, since each wrap splits the nodes after its start.
    function wrapRange(map, start, end, decorate) {
        var spans = [];
        for (var i = map.parts.length - 1; i >= 0; i--) {
            var part = map.parts[i];
            var from = Math.max(start, part.start);
            var to = Math.min(end, part.start + part.node.data.length);
            if (from >= to)
                continue;
            var node = part.node;
            if (to - part.start < node.data.length)
                node.splitText(to - part.start);
            if (from > part.start)
                node = node.splitText(from - part.start);
            var span = document.createElement('span');
            decorate(span);
            node.parentNode.insertBefore(span, node);
            span.appendChild(node);
            spans.unshift(span);
        }
        return spans;
    }

    // A search hit of a verse list: bold on the hit colour; the spans of one range carry its number.
    function markRange(map, start, end, color, number) {
        wrapRange(map, start, end, function (span) {
            span.style.backgroundColor = color;
            span.style.fontWeight = 'bold';
            span.setAttribute('data-qvhit', String(number));
        });
    }

    // Text of the text nodes under `root` (default: the document) in order, with the node and offset
    // each part starts at.
    function textMap(root) {
        var walker = document.createTreeWalker(root || document.body || document.documentElement,
                                               NodeFilter.SHOW_TEXT);
        var parts = [];
        var text = '';
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            parts.push({node: node, start: text.length});
            text += node.data;
        }
        return {parts: parts, text: text};
    }

    // A found text: its background; returns the first span, or null when nothing was wrapped.
    function markSpan(map, start, end, color) {
        var spans = wrapRange(map, start, end, function (span) {
            span.style.backgroundColor = color;
            span.setAttribute('data-qvfind', '');
        });
        return spans.length ? spans[0] : null;
    }

    window.qvview = {
        scrollTo: function (y) { window.scrollTo(0, y); },
        scrollBy: function (dx, dy) { window.scrollBy(dx, dy); },
        scrollIdToTop: function (id) { return scrollElementToTop(document.getElementById(id)); },
        // The element's middle to the middle of the view.
        scrollIdToMiddle: function (id) {
            var element = document.getElementById(id);
            if (!element)
                return false;
            window.scrollTo(0, middleTarget(element));
            return true;
        },
        // The background of a referenced element ('' removes it).
        paint: function (ref, color) {
            var element = resolve(ref);
            if (element)
                element.style.backgroundColor = color;
            return !!element;
        },
        // The background of `ref` becomes `color` when it is the same element as `other`, else none.
        restore: function (ref, other, color) {
            var element = resolve(ref);
            if (element)
                element.style.backgroundColor = other && element === resolve(other) ? color : '';
            return !!element;
        },
        // Where the view should scroll so that the referenced element stands in the view's upper half:
        // the position that brings its middle to the view's middle when its top lies above the view or
        // lower than half the view less half its height; -1 when it stands well or does not exist.
        followTarget: function (ref) {
            var element = resolve(ref);
            if (!element)
                return -1;
            var top = documentTop(element);
            var pos = window.scrollY;
            var half = Math.trunc(window.innerHeight / 2);
            if (top < pos || pos + half - Math.trunc(element.offsetHeight / 2) < top)
                return middleTarget(element);
            return -1;
        },
        // The text of every element of the class (compared without case), in document order.
        classTexts: function (name) {
            return elementsOfClass(name).map(function (e) { return e.textContent; });
        },
        // Marks hits in the elements of the class: `hits` holds [element index, [[start, length], ...]]
        // pairs for the elements as classTexts listed them (`count` of them; nothing is marked when
        // the page has changed since). Offsets are UTF-16 units of the element's text.
        markHits: function (name, count, hits, color) {
            var elements = elementsOfClass(name);
            if (elements.length !== count)
                return 0;
            var marked = 0;
            for (var i = 0; i < hits.length; i++) {
                var element = elements[hits[i][0]];
                if (!element)
                    continue;
                var map = textMap(element);
                var ranges = hits[i][1];
                for (var r = ranges.length - 1; r >= 0; r--)
                    markRange(map, ranges[r][0], ranges[r][0] + ranges[r][1], color, marked + r);
                marked += ranges.length;
            }
            return marked;
        },
        // The document top and height (CSS pixels) of the element with that id, or null.
        elementBox: function (id) {
            var element = document.getElementById(id);
            return element ? [Math.round(documentTop(element)), element.offsetHeight] : null;
        },
        // Scrolls the first element named by the first of `names` that names any to the top left.
        scrollToNamedAnchor: function (names) {
            for (var i = 0; i < names.length; i++) {
                var elements = document.getElementsByName(names[i]);
                if (elements.length > 0) {
                    var rect = elements[0].getBoundingClientRect();
                    window.scrollBy(rect.left, rect.top);
                    return true;
                }
            }
            return false;
        },
        // The first occurrence of `what` (case ignored) gets the background colour and goes to the top.
        findFirst: function (what, color) {
            if (!what)
                return false;
            var map = textMap();
            var lower = map.text.toLowerCase();
            // Lower-casing may change the length of a few characters; then the case must match.
            var at = lower.length === map.text.length ? lower.indexOf(what.toLowerCase()) : map.text.indexOf(what);
            if (at < 0)
                return false;
            return scrollElementToTop(markSpan(map, at, at + what.length, color));
        },
        focus: function () { window.focus(); },
        state: function () { return {view: viewState(), selection: selectionState()}; }
    };
    Object.keys(selectionCommands).forEach(function (name) { window.qvview[name] = selectionCommands[name]; });

    // --- Hover-click: while Ctrl is held over a word or a verse number, the view turns it into a
    // temporary link (A elements of class "Hqvhoverclick"). The view asks what lies under the point
    // (hoverAt), builds the link and has it inserted (hoverInsert); hoverRemove takes the link out and
    // leaves the document as it was, text nodes and selection included.
    var kHoverClass = 'Hqvhoverclick';
    var kMaxHoverSelection = 149;
    var hoverLinks = [];      // the inserted links: {a, splitBefore, splitAfter}, in document order
    var hoverCandidate = null; // {token, range} found by hoverAt, waiting for hoverInsert
    var hoverToken = 0;

    // True in the parts of a page that never become a hover-click link.
    function inNoHoverZone(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var tag = e.tagName;
            if (tag === 'A' || tag === 'AREA' || e.id === 'Iqvpaneltitle')
                return true;
            var list = e.classList;
            if (list && (list.contains('Fqvtrversewidgets') || list.contains('Iqvnoselect')))
                return true;
        }
        return false;
    }

    // The nearest verse-number element ("Xqvbidvt" and a number) around the element, or null.
    function verseNumberElement(element) {
        for (var e = element; e && e.nodeType === 1; e = e.parentElement) {
            var m = /^Xqvbidvt(\d+)$/.exec(e.id || '');
            if (m)
                return {element: e, verse: parseInt(m[1], 10)};
        }
        return null;
    }

    // The selection when its trimmed text is short enough to be a hover-click text, else null.
    function hoverSelection() {
        var selection = window.getSelection();
        if (!selection || selection.rangeCount === 0 || selection.isCollapsed)
            return null;
        var text = selection.toString().trim();
        if (text.length < 1 || text.length > kMaxHoverSelection)
            return null;
        return {text: text, range: selection.getRangeAt(0).cloneRange()};
    }

    // The index of the character of a text node under the point (the caret stands before or after
    // it), -1 when the point lies on none.
    function charIndexAt(node, offset, x, y) {
        for (var i = offset; i >= offset - 1; i--) {
            if (i >= 0 && i < node.data.length && charContains(node, i, x, y))
                return i;
        }
        return -1;
    }

    var kHoverBreak = /[\s\p{P}\p{S}]/u;

    // The word of a text node around character i: the run of characters up to white space, less its
    // leading and trailing punctuation; null when nothing is left.
    function hoverWord(node, i) {
        var data = node.data;
        if (kHoverBreak.test(data.charAt(i)))
            return null;
        var start = i;
        var end = i + 1;
        while (start > 0 && !/\s/.test(data.charAt(start - 1)))
            start--;
        while (end < data.length && !/\s/.test(data.charAt(end)))
            end++;
        while (end > start && kHoverBreak.test(data.charAt(end - 1)))
            end--;
        while (start < end && kHoverBreak.test(data.charAt(start)))
            start++;
        if (start >= end)
            return null;
        var range = document.createRange();
        range.setStart(node, start);
        range.setEnd(node, end);
        return {text: data.substring(start, end), range: range};
    }

    // A range from before the first inserted link to after the last, null without links.
    function hoverRange() {
        if (!hoverLinks.length || !hoverLinks[0].a.isConnected)
            return null;
        var range = document.createRange();
        range.setStartBefore(hoverLinks[0].a);
        range.setEndAfter(hoverLinks[hoverLinks.length - 1].a);
        return range;
    }

    // Keeps the selection across the splitting, wrapping and joining of the text nodes `touched`:
    // a boundary in one of them is kept as a character offset in the nearest element around it that
    // stays (never a hover-click link); the others follow the document's changes by themselves.
    function keepSelection(touched, change) {
        var selection = window.getSelection();
        var kept = [null, null];
        if (selection && selection.rangeCount > 0) {
            var boundaries = [[selection.anchorNode, selection.anchorOffset], [selection.focusNode, selection.focusOffset]];
            for (var i = 0; i < 2; i++) {
                var node = boundaries[i][0];
                if (!node || touched.indexOf(node) < 0)
                    continue;
                var host = node.parentNode;
                while (host && host.nodeType === 1 && host.classList.contains(kHoverClass))
                    host = host.parentNode;
                if (!host)
                    continue;
                var r = document.createRange();
                r.setStart(host, 0);
                r.setEnd(node, boundaries[i][1]);
                kept[i] = {host: host, offset: r.toString().length};
            }
        }
        var result = change();
        if (kept[0] || kept[1]) {
            var place = function (k, node, offset) {
                if (!k)
                    return [node, offset];
                var walker = document.createTreeWalker(k.host, NodeFilter.SHOW_TEXT);
                var at = 0;
                var end = null;
                for (var n = walker.nextNode(); n; n = walker.nextNode()) {
                    if (k.offset < at + n.data.length)
                        return [n, k.offset - at];
                    if (k.offset === at + n.data.length)
                        end = n;
                    at += n.data.length;
                }
                return end ? [end, end.data.length] : [k.host, k.host.childNodes.length];
            };
            var anchor = place(kept[0], selection.anchorNode, selection.anchorOffset);
            var focus = place(kept[1], selection.focusNode, selection.focusOffset);
            if (anchor[0] && focus[0])
                selection.setBaseAndExtent(anchor[0], anchor[1], focus[0], focus[1]);
        }
        return result;
    }

    // The text nodes that taking the links out moves or joins.
    function hoverTouched() {
        var nodes = [];
        for (var i = 0; i < hoverLinks.length; i++) {
            var a = hoverLinks[i].a;
            for (var c = a.firstChild; c; c = c.nextSibling)
                nodes.push(c);
            if (a.previousSibling)
                nodes.push(a.previousSibling);
            if (a.nextSibling)
                nodes.push(a.nextSibling);
        }
        return nodes;
    }

    // The text nodes a range touches, in document order.
    function textNodesOf(range) {
        var root = range.commonAncestorContainer;
        if (root.nodeType === 3)
            return [root];
        var nodes = [];
        var walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        for (var node = walker.nextNode(); node; node = walker.nextNode()) {
            if (range.intersectsNode(node))
                nodes.push(node);
        }
        return nodes;
    }

    // Wraps the text of the range in hover-click links, one per text node it touches; text inside a
    // link stays as it is (links do not nest). Returns the number of links made.
    function wrapHoverRange(range, href) {
        var nodes = textNodesOf(range);
        var parts = [];
        for (var i = 0; i < nodes.length; i++) {
            var n = nodes[i];
            var from = n === range.startContainer ? range.startOffset : 0;
            var to = n === range.endContainer ? range.endOffset : n.data.length;
            if (from < to && !linkOf(n.parentElement))
                parts.push({node: n, from: from, to: to});
        }
        for (var k = 0; k < parts.length; k++) {
            var p = parts[k];
            var piece = p.node;
            var splitAfter = p.to < piece.data.length;
            if (splitAfter)
                piece.splitText(p.to);
            var splitBefore = p.from > 0;
            if (splitBefore)
                piece = piece.splitText(p.from);
            var a = document.createElement('a');
            a.setAttribute('class', kHoverClass);
            a.setAttribute('href', href);
            piece.parentNode.insertBefore(a, piece);
            a.appendChild(piece);
            hoverLinks.push({a: a, splitBefore: splitBefore, splitAfter: splitAfter});
        }
        return parts.length;
    }

    // Takes the inserted links out again, joining the text nodes their insertion split. True when a
    // link was removed.
    function removeHoverLinks() {
        var removed = false;
        for (var i = hoverLinks.length - 1; i >= 0; i--) {
            var link = hoverLinks[i];
            var a = link.a;
            var parent = a.parentNode;
            if (!parent || !a.isConnected)
                continue;
            var first = a.firstChild;
            var last = a.lastChild;
            while (a.firstChild)
                parent.insertBefore(a.firstChild, a);
            parent.removeChild(a);
            removed = true;
            if (link.splitAfter && last && last.nodeType === 3 && last.nextSibling &&
                last.nextSibling.nodeType === 3) {
                last.appendData(last.nextSibling.data);
                parent.removeChild(last.nextSibling);
            }
            if (link.splitBefore && first && first.nodeType === 3 && first.previousSibling &&
                first.previousSibling.nodeType === 3) {
                first.previousSibling.appendData(first.data);
                parent.removeChild(first);
            }
        }
        hoverLinks = [];
        return removed;
    }

    function hoverRemove() {
        hoverCandidate = null;
        if (!hoverLinks.length)
            return false;
        return keepSelection(hoverTouched(), removeHoverLinks);
    }

    // What lies under the point (CSS pixels of the viewport) for a hover-click link:
    // {state: 'inside'} on the link already there; {state: 'verse', verse, token} on a verse number;
    // {state: 'text', text, token} on a word or in a short selection; {state: 'none'} otherwise.
    // `removed` tells whether a link already there was taken out on the way.
    function hoverAt(x, y) {
        hoverCandidate = null;
        var caret = document.caretRangeFromPoint ? document.caretRangeFromPoint(x, y) : null;
        var result = {state: 'none', removed: false};
        if (!caret)
            return result;
        var node = caret.startContainer;
        var offset = caret.startOffset;
        var existing = hoverRange();
        if (existing) {
            var element = node.nodeType === 3 ? node.parentElement : node;
            for (var i = 0; i < hoverLinks.length; i++) {
                if (hoverLinks[i].a.contains(element) && (node.nodeType !== 3 ||
                                                          charIndexAt(node, offset, x, y) >= 0))
                    return {state: 'inside', removed: false};
            }
            result.removed = hoverRemove();
            caret = document.caretRangeFromPoint(x, y); // the removal joined text nodes again
            if (!caret)
                return result;
            node = caret.startContainer;
            offset = caret.startOffset;
        }
        var at = node.nodeType === 3 ? node.parentElement : node;
        if (inNoHoverZone(at))
            return result;
        var target = null;
        var verse = verseNumberElement(at);
        var selection = hoverSelection();
        if (verse) {
            var verseRange = document.createRange();
            verseRange.selectNodeContents(verse.element);
            target = {state: 'verse', verse: verse.verse, range: verseRange};
        } else if (selection && selection.range.isPointInRange(node, offset)) {
            target = {state: 'text', text: selection.text, range: selection.range};
        } else {
            if (node.nodeType !== 3)
                return result;
            var index = charIndexAt(node, offset, x, y);
            var word = index >= 0 ? hoverWord(node, index) : null;
            if (!word)
                return result;
            target = {state: 'text', text: word.text, range: word.range};
            if (selection && selection.range.compareBoundaryPoints(Range.START_TO_START, word.range) <= 0 &&
                selection.range.compareBoundaryPoints(Range.END_TO_END, word.range) >= 0)
                target = {state: 'text', text: selection.text, range: selection.range};
        }
        hoverCandidate = {token: ++hoverToken, range: target.range};
        return {state: target.state, verse: target.verse || 0, text: target.text || '',
                token: hoverToken, removed: result.removed};
    }

    // Inserts the links of the candidate that hoverAt returned with `token`; false when another
    // call came between or nothing could be wrapped.
    function hoverInsert(token, href) {
        if (!hoverCandidate || hoverCandidate.token !== token)
            return false;
        var range = hoverCandidate.range;
        hoverCandidate = null;
        hoverRemove();
        return keepSelection(textNodesOf(range), function () { return wrapHoverRange(range, href); }) > 0;
    }

    window.qvview.hoverAt = hoverAt;
    window.qvview.hoverInsert = hoverInsert;
    window.qvview.hoverRemove = hoverRemove;
})();

// The page script continued, inside the function that page.js opens (BrowserPageScript.cpp lists
// the parts in the order they are joined): the word spans that verse texts keep out of the document.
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


// The page script continued, inside the function that page.js opens (BrowserPageScript.cpp lists
// the parts in the order they are joined): hover-click links.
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

// The page script continued, inside the function that page.js opens (BrowserPageScript.cpp lists
// the parts in the order they are joined): the view's commands (window.qvview).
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

    // Every scroll asked for by the program notes the place it reaches as the one kept across a
    // change of width: one noted before, at a width a resize event has not yet reported, would
    // otherwise pull the view back on the scroll event.
    function scrolled(result) {
        recordTopAnchor();
        return result;
    }

    window.qvview = {
        scrollTo: function (y) { window.scrollTo(0, y); recordTopAnchor(); },
        scrollBy: function (dx, dy) { window.scrollBy(dx, dy); recordTopAnchor(); },
        scrollIdToTop: function (id) { return scrolled(scrollElementToTop(document.getElementById(id))); },
        // Scrolls to `y`, unless the top of the element with that id would then lie outside the view:
        // then the element to the top. True when `y` was kept.
        scrollToShowing: function (y, id) {
            window.scrollTo(0, y);
            var element = document.getElementById(id);
            var top = element ? element.getBoundingClientRect().top : 0;
            var kept = top >= 0 && top < window.innerHeight;
            if (!kept)
                scrollElementToTop(element);
            return scrolled(kept);
        },
        // The element's middle to the middle of the view.
        scrollIdToMiddle: function (id) {
            var element = document.getElementById(id);
            if (!element)
                return false;
            window.scrollTo(0, middleTarget(element));
            return scrolled(true);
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


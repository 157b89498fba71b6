// The telescope's drawing on the page: the core composes it (shapes in its own coordinates, their
// roles, placed labels, a text alternative) and answers with it as JSON (web/DrawingJson.h); this
// only turns each shape into its SVG element. The role becomes the element's CSS class, which the
// style sheet colours for light, dark and forced colours. No coordinate and no text is made here.
// Built into telescope.js before page.js, which shows it after each calculation.
const TelescopeDrawing = (() => {
    'use strict';
    const SVG = 'http://www.w3.org/2000/svg';
    const SIXTEENTHS = 16; // the core's angles are in sixteenths of a degree

    function make(name, attributes) {
        const element = document.createElementNS(SVG, name);
        for (const [key, value] of Object.entries(attributes))
            element.setAttribute(key, String(value));
        return element;
    }

    // A point of the circle at an angle counterclockwise on the screen from three o'clock (y down).
    function onCircle(cx, cy, r, sixteenths) {
        const a = sixteenths / SIXTEENTHS * Math.PI / 180;
        const round = v => Math.round(v * 1000) / 1000;
        return `${round(cx + r * Math.cos(a))} ${round(cy - r * Math.sin(a))}`;
    }

    // The arc as SVG's path draws it: from its start point to its end, counterclockwise on the
    // screen for a positive span (SVG's sweep flag 0); a whole turn or more as two halves, since a
    // path's arc cannot end where it starts.
    function arcPath([cx, cy], r, start, span) {
        const turn = 360 * SIXTEENTHS;
        if (Math.abs(span) >= turn) {
            return `M ${onCircle(cx, cy, r, start)} A ${r} ${r} 0 1 0 ${onCircle(cx, cy, r, start + turn / 2)}` +
                   ` A ${r} ${r} 0 1 0 ${onCircle(cx, cy, r, start)}`;
        }
        const large = Math.abs(span) > turn / 2 ? 1 : 0;
        const sweep = span > 0 ? 0 : 1;
        return `M ${onCircle(cx, cy, r, start)} A ${r} ${r} 0 ${large} ${sweep} ${onCircle(cx, cy, r, start + span)}`;
    }

    function shapeElement(shape) {
        const [first, second] = shape.points;
        let element;
        switch (shape.kind) {
        case 'line':
            element = make('line', { x1: first[0], y1: first[1], x2: second[0], y2: second[1] });
            break;
        case 'polyline':
            element = make(shape.closed ? 'polygon' : 'polyline',
                           { points: shape.points.map(p => p.join(',')).join(' ') });
            break;
        case 'circle':
            element = make('circle', { cx: first[0], cy: first[1], r: shape.radius });
            break;
        case 'arc':
            element = make('path', { d: arcPath(first, shape.radius, shape.start, shape.span) });
            break;
        case 'text':
            element = make('text', { x: first[0], y: first[1], 'text-anchor': shape.anchor, 'font-size': shape.size });
            element.textContent = shape.text;
            break;
        default:
            return null;
        }
        element.setAttribute('class', shape.role + (shape.dashed ? ' dashed' : ''));
        return element;
    }

    // The whole drawing as one SVG element that scales with its box (its viewBox is the core's
    // frame), named by the element `labelledBy` and described by `describedBy`, which holds the
    // core's text alternative; the SVG's own description holds it too, for the saved file.
    function paint(drawing, labelledBy, describedBy) {
        const svg = make('svg', {
            class: 'telescope-drawing', viewBox: `0 0 ${drawing.width} ${drawing.height}`,
            role: 'img', 'aria-labelledby': labelledBy, 'aria-describedby': describedBy,
        });
        const description = make('desc', {});
        description.textContent = drawing.description;
        svg.append(description);
        for (const shape of drawing.shapes) {
            const element = shapeElement(shape);
            if (element)
                svg.append(element);
        }
        return svg;
    }

    // The style sheet's rules for the drawing outside any media query (its light colours, for paper)
    // and its font, the font's file put inside so that the labels keep the widths they were placed by.
    async function ownStyles() {
        const rules = [];
        for (const sheet of document.styleSheets) {
            for (const rule of sheet.cssRules) {
                if (rule instanceof CSSStyleRule && rule.selectorText.startsWith('.telescope-drawing')) {
                    rules.push(rule.cssText);
                } else if (rule instanceof CSSFontFaceRule) {
                    const file = /url\("([^"]+)"\)/.exec(rule.cssText);
                    let text = rule.cssText;
                    try {
                        if (file) {
                            const response = await fetch(new URL(file[1], sheet.href));
                            if (!response.ok)
                                throw new Error(response.statusText);
                            const font = new Blob([await response.arrayBuffer()], { type: 'font/woff2' });
                            const data = await new Promise((resolve, reject) => {
                                const reader = new FileReader();
                                reader.onload = () => resolve(reader.result);
                                reader.onerror = () => reject(reader.error);
                                reader.readAsDataURL(font);
                            });
                            text = text.replace(file[0], `url("${data}")`);
                        }
                    } catch {
                        // Without its file the font falls back to the system's Tahoma or the next
                        // family named: the drawing is saved all the same.
                        text = text.replace(/,?\s*url\("[^"]+"\)( format\("[^"]+"\))?/, '');
                    }
                    rules.unshift(text);
                }
            }
        }
        return rules.join('\n');
    }

    // The drawing as a file of its own: the SVG at its own size, with its name, description,
    // styles and font inside.
    async function fileText(svg, title) {
        const copy = svg.cloneNode(true);
        const [, , width, height] = copy.getAttribute('viewBox').split(' ');
        copy.setAttribute('xmlns', SVG);
        copy.setAttribute('width', width);
        copy.setAttribute('height', height);
        for (const name of ['role', 'aria-labelledby', 'aria-describedby'])
            copy.removeAttribute(name);
        const style = document.createElementNS(SVG, 'style');
        style.textContent = await ownStyles();
        const name = document.createElementNS(SVG, 'title');
        name.textContent = title;
        copy.prepend(name, style);
        return '<?xml version="1.0" encoding="UTF-8"?>\n' + new XMLSerializer().serializeToString(copy) + '\n';
    }

    async function save(svg, title, fileName) {
        const text = await fileText(svg, title);
        const url = URL.createObjectURL(new Blob([text], { type: 'image/svg+xml' }));
        const link = document.createElement('a');
        link.href = url;
        link.download = fileName;
        link.click();
        setTimeout(() => URL.revokeObjectURL(url), 10000);
    }

    // The page's drawing section: its heading names the drawing, its paragraph describes it (the
    // style sheet shows it on a phone, in the page's larger size beside the drawing's 12-pixel
    // labels), its button saves the drawing as shown, narrow or wide.
    // Shown once the core has answered with a drawing; the button only while there is a telescope
    // to save. Where there is none, the core's sentence why stands as the page's own text, in the
    // page's size and wrapped to its column, rather than as a drawing of one line scaled down with
    // it. A save that fails is reported, never dropped.
    function view(section, reportError) {
        const picture = section.querySelector('.picture');
        const heading = section.querySelector('h2');
        const description = section.querySelector('.description');
        const button = section.querySelector('button');
        let svg = null;
        button.addEventListener('click', () => {
            if (svg)
                save(svg, heading.textContent, button.dataset.file).catch(error => reportError(String(error)));
        });
        return {
            show(json) {
                const drawing = JSON.parse(json);
                if (drawing.sentence) {
                    svg = null;
                    const sentence = document.createElement('p');
                    sentence.className = 'sentence';
                    sentence.textContent = drawing.sentence;
                    picture.replaceChildren(sentence);
                    description.textContent = '';
                } else {
                    svg = paint(drawing, heading.id, description.id);
                    picture.replaceChildren(svg);
                    description.textContent = drawing.description;
                }
                button.disabled = svg === null;
                section.hidden = false;
            },
        };
    }

    return { paint, view };
})();

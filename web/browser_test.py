#!/usr/bin/python3
"""The page (build-web/index.html, from make web) in headless Chromium, against the program.

Each row of a table of inputs is typed into a fresh page, through its controls, and what
the page shows (the report with its table of convergents, the forms, the message beside
the field, the command line it names) is compared with what the built program prints for
the same input and options. Then: the addresses of a linked answer, the ruler's mark for
11/16, the error picture's sides, a long computation stopped, and a screenshot. It prints
how long the page took from its address to its first answer, and each answer's time after
the last key (figures, never a pass or fail).

    browser_test.py --page build-web/index.html --program build/ratapprox [--shot FILE]

Exits 77 (a skip) where Chromium, its driver, Selenium or the page is missing, or where
the page is older than the program (make web builds it again).
"""
import argparse
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SKIP = 77

# number, the page's controls, the program's options for them (in the order the page names
# them). Controls: way and side are the selects' values, the rest fields or checkboxes.
ROWS = [
    ('pi', {'accuracy': '0.01'}, ['-a', '0.01']),
    ('17.3mm', {'inches': True, 'way': 'denominator', 'denominator': '64'},
     ['--inches', '--denominator', '64']),
    ('1/0', {}, ['-a', '0.01']),
    ('2^(1/12)', {'way': 'max-denominator', 'max-denominator': '100'}, ['--max-denominator', '100']),
    ('3.14159', {'way': 'simplest', 'accuracy': '0.5'}, ['--simplest', '-a', '0.5']),
    ('3.14159', {'way': 'simplest', 'within': '0.001'}, ['--simplest', '--within', '0.001']),
    ('3.14159', {'way': 'max-denominator', 'max-denominator': '100', 'max-numerator': '100'},
     ['--max-denominator', '100', '--max-numerator', '100']),
    ('2.71875', {'way': 'denominator', 'denominator': '16', 'side': 'below'},
     ['--denominator', '16', '--below']),
    ('2.71875', {'way': 'denominator', 'denominator': '8 12'},
     ['--denominator', '8', '--denominator', '12']),
    ('1234.5678', {'accuracy': '0.001'}, ['-a', '0.001']),
    ('7-15/16', {}, ['-a', '0.01']),
    ('-2.75', {'way': 'denominator', 'denominator': '3'}, ['--denominator', '3', '--']),
    ('5\' 7 3/8"', {'inches': True, 'way': 'denominator', 'denominator': '16'},
     ['--inches', '--denominator', '16']),
    ('10mm', {'inches': True, 'way': 'denominator', 'denominator': '16', 'side': 'above'},
     ['--inches', '--denominator', '16', '--above']),
    ('0.9', {'exact': True, 'accuracy': '5'}, ['-x', '-a', '5']),
    ('0.(3)', {'exact': True, 'accuracy': '0'}, ['-x', '-a', '0']),
    ('12345678901234567890.0987654321', {'exact': True, 'way': 'max-denominator',
                                         'max-denominator': '1000'},
     ['-x', '--max-denominator', '1000']),
    ('sqrt(2)', {'exact': True, 'accuracy': '0', 'precision': '64'},
     ['-x', '-a', '0', '--precision', '64']),
    ('sin(1)^2 + cos(1)^2', {'accuracy': '0.01'}, ['-a', '0.01']),
    ('tan(1.5) - ln(3)', {'way': 'max-denominator', 'max-denominator': '1000'},
     ['--max-denominator', '1000']),
    ('e^pi', {'exact': True, 'accuracy': '0.000001'}, ['-x', '-a', '0.000001']),
    ('0.1', {'accuracy': '150'}, ['-a', '150']),
    ('3.14159', {'way': 'max-denominator', 'max-denominator': 'x'}, ['--max-denominator', 'x']),
    ('1e-300', {'accuracy': '0.01'}, ['-a', '0.01']),
    ('0.5', {'way': 'max-denominator', 'max-denominator': '32', 'max-numerator': '255',
             'min-numerator': '16'},
     ['--max-denominator', '32', '--max-numerator', '255', '--min-numerator', '16']),
    ('pi', {'way': 'train', 'train': '2', 'teeth': '20-127'}, ['--train', '2', '--teeth', '20-127']),
    ('25.4/8', {'way': 'train', 'train': '2', 'gears': '20,25,30,35,40,45,50,127', 'top': '3'},
     ['--train', '2', '--gears', '20,25,30,35,40,45,50,127', '--top', '3']),
    ('e', {'way': 'train', 'train': '1', 'teeth': '20-127', 'accuracy': '0.1'},
     ['-a', '0.1', '--train', '1', '--teeth', '20-127']),
]

# Addresses that name an answer, and the lines it must show.
LINKS = [
    ('?number=pi&accuracy=0.01', ['-a', '0.01', 'pi'], '3 & 16/113 = 355/113'),
    ('?number=17.3mm&inches&denominator=64', ['--inches', '--denominator', '64', '17.3mm'],
     'Difference = 0.1625 mm'),
    ('?number=2%5E(1%2F12)&max-denominator=100', ['--max-denominator', '100', '2^(1/12)'],
     '1 & 5/84 = 89/84'),
]

failures = []
passes = 0


def check(ok, what):
    global passes
    print(('ok    ' if ok else 'FAIL  ') + what)
    if ok:
        passes += 1
    else:
        failures.append(what)
    return ok


def program(prog, args):
    r = subprocess.run([prog] + args, stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return r.returncode, r.stdout.decode(), r.stderr.decode()


def browser():
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
    except ImportError:
        return None, 'python3-selenium is not installed'
    chrome = shutil.which('chromium')
    driver = shutil.which('chromedriver') or '/usr/lib/chromium/chromedriver'
    if not chrome or not os.path.exists(driver):
        return None, 'chromium or chromium-driver is not installed'
    o = webdriver.ChromeOptions()
    o.binary_location = chrome
    for a in ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--window-size=900,1420',
              '--user-data-dir=' + tempfile.mkdtemp(prefix='ratapprox-web-')]:
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument('--no-sandbox')  # Chromium's sandbox refuses to run as root
    return webdriver.Chrome(service=Service(driver), options=o), None


def settle(d, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        if d.execute_script('return document.body.dataset.state') == 'done':
            return True
        time.sleep(0.01)
    return False


def text(d, id):
    return d.execute_script('return document.getElementById(arguments[0]).textContent', id)


def shown(d):
    return {k: text(d, k) for k in ['report', 'table', 'message', 'command',
                                    'f-mixed', 'f-tape', 'f-unicode', 'f-latex']}


def fill(d, number, controls):
    from selenium.webdriver.support.ui import Select
    Select(d.find_element('id', 'way')).select_by_value(controls.get('way', 'accuracy'))
    Select(d.find_element('id', 'side')).select_by_value(controls.get('side', ''))
    for box in ['inches', 'exact']:
        if controls.get(box):
            d.find_element('id', box).click()
    for field in ['accuracy', 'within', 'max-denominator', 'denominator', 'max-numerator',
                  'min-numerator', 'min-denominator', 'train', 'teeth', 'gears', 'top',
                  'precision']:
        if field in controls:
            e = d.find_element('id', field)
            e.clear()
            e.send_keys(controls[field])
    d.find_element('id', 'number').send_keys(number)


def compare(d, prog, number, args, what):
    """The page's answer against the program's for args (the number last)."""
    got = shown(d)
    table = [] if '--train' in args else ['--convergents']  # a train has no convergents
    status, out, err = program(prog, args[:-1] + table + [args[-1]])
    same = check(got['report'] + got['table'] == out, what + ': report and convergents')
    if not same:
        print('  page:    ' + repr(got['report'] + got['table']))
        print('  program: ' + repr(out))
    check(got['message'] == err.strip(), what + ': message ' + repr(got['message']))
    if status == 0:
        for form in ['mixed', 'tape', 'unicode', 'latex']:
            _, f, _ = program(prog, args[:-1] + ['--format', '{' + form + '}', args[-1]])
            check(got['f-' + form] == f.rstrip('\n'), what + ': ' + form + ' ' + repr(f.rstrip()))
    return got


def ruler_at(d):
    """Where the fraction's mark stands on the drawn rule, in inches from its first inch."""
    return d.execute_script('''
        const c = e => { const r = e.getBoundingClientRect(); return r.left + r.width / 2; };
        const inch = [...document.querySelectorAll('#ruler line[data-inch]')];
        const mark = document.getElementById('mark-fraction');
        return (c(mark) - c(inch[0])) / (c(inch[1]) - c(inch[0])) + Number(inch[0].dataset.inch);''')


def sides(d):
    """For each point of the error picture: its error's sign, and whether it is drawn above
    the number's line (smaller y)."""
    return d.execute_script('''
        const svg = document.getElementById('errors');
        const axis = svg.querySelector('line.axis').getAttribute('y1');
        return [...svg.querySelectorAll('circle')].map(c =>
            [c.classList.contains('over'), Number(c.getAttribute('cy')) < Number(axis)]);''')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--page', required=True)
    ap.add_argument('--program', required=True)
    ap.add_argument('--shot')
    a = ap.parse_args()
    if not os.path.exists(a.page):
        print('skipped: no page at %s (make web builds it)' % a.page)
        return SKIP
    if os.path.getmtime(a.page) < os.path.getmtime(a.program):
        print('skipped: %s is older than %s (make web builds it again)' % (a.page, a.program))
        return SKIP
    d, why = browser()
    if not d:
        print('skipped: ' + why)
        return SKIP
    base = 'file://' + os.path.abspath(a.page)
    try:
        return run(d, base, a)
    finally:
        d.quit()


def run(d, base, a):
    # the page's own load, to its first answer, from a linked address
    loads = []
    for _ in range(3):
        d.get(base + LINKS[0][0])
        settle(d)
        loads.append(float(d.execute_script('return document.body.dataset.first')))
    print('load: the page showed its first answer %.0f ms after its address was opened '
          '(median of %s ms)' % (statistics.median(loads), ', '.join('%.0f' % v for v in loads)))

    for query, args, line in LINKS:
        d.get(base + query)
        check(settle(d), query + ': answered')
        got = compare(d, a.program, args[-1], args, query)
        check(line in got['report'], query + ': shows ' + repr(line))

    times = []
    for number, controls, options in ROWS:
        d.get(base)
        settle(d)
        fill(d, number, controls)
        what = shlex.join(['ratapprox'] + options + [number])
        if not check(settle(d), what + ': answered'):
            continue
        times.append((float(d.execute_script('return document.body.dataset.ms') or 'nan'), what))
        got = compare(d, a.program, number, options + [number], what)
        check(shlex.split(got['command']) == ['ratapprox'] + options + [number],
              what + ': the page names ' + repr(got['command']))
        if number == '17.3mm':
            at = ruler_at(d)
            check(abs(at - 11 / 16) < 0.002, '17.3mm: the mark for 11/16 stands at %.4f in' % at)
            check('Difference = 0.1625 mm' in got['report'], '17.3mm: Difference = 0.1625 mm')
            if a.shot:
                d.save_screenshot(a.shot)
        if number == 'pi':
            check('355/113' in got['report'], 'pi at 0.01 %: 355/113')
        if number == '1/0':
            check('a denominator of 0' in got['message'], '1/0: the message beside the field')
        if number == '2^(1/12)':
            s = sides(d)
            check(len(s) > 2 and all(over == up for over, up in s),
                  '2^(1/12): each error drawn on its side of the number ' + repr(s))
    print('answers after the last key: median %.1f ms, most %.1f ms (%s), over %d rows'
          % (statistics.median(t for t, _ in times), *max(times), len(times)))

    # a long computation: 100,000 digits, exactly, every convergent; stopped, then the page
    # answers the next question
    d.get(base + '?number=pi&exact&accuracy=0')
    settle(d)
    d.execute_script('''
        const e = document.getElementById('number');
        let s = '0.', x = 12345;
        for (let i = 0; i < 100000; ++i) { x = (x * 1103515245 + 12345) % 2147483648; s += x % 10; }
        e.value = s;
        e.dispatchEvent(new Event('input'));''')
    end = time.time() + 10
    while time.time() < end and d.find_element('id', 'busy').get_attribute('hidden'):
        time.sleep(0.02)
    check(not d.find_element('id', 'busy').get_attribute('hidden'), 'long: Stop is offered')
    d.find_element('id', 'stop').click()
    check(settle(d, 2) and text(d, 'message').startswith('Stopped'), 'long: stopped')
    e = d.find_element('id', 'number')
    e.clear()
    e.send_keys('3.75')
    check(settle(d) and '3 & 3/4 = 15/4' in text(d, 'report'), 'long: answers again after Stop')

    print('%d passed, %d failed' % (passes, len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())

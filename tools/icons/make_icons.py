#!/usr/bin/env python3
"""Draws the shell's pictures as SVG files into src/app/qml/images/.

Tab pictures come in two colours: the normal picture (grey, named "<title>2"
in the image table) and the selected picture (green, named "<title>").
Run it again after changing a shape; the SVG files are committed.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', '..', 'src', 'app', 'qml', 'images')
GREY = '#8E8E93'
GREEN = '#1CAE49'

TABS = {
    # 首页: a house
    'tab_home': '<path d="M4 14 L16 4 L28 14" fill="none" stroke="{c}" stroke-width="2.4" stroke-linejoin="round" stroke-linecap="round"/>'
                '<path d="M8 12 V27 H13 V19 H19 V27 H24 V12" fill="none" stroke="{c}" stroke-width="2.4" stroke-linejoin="round"/>',
    # 课程: an open book
    'tab_course': '<path d="M16 8 C12 5 7 5 3 7 V26 C7 24 12 24 16 27 C20 24 25 24 29 26 V7 C25 5 20 5 16 8 Z" fill="none" stroke="{c}" stroke-width="2.2" stroke-linejoin="round"/>'
                  '<path d="M16 8 V27" stroke="{c}" stroke-width="2.2"/>',
    # 交流: two speech bubbles
    'tab_exchange': '<path d="M3 6 H20 V17 H10 L5 21 V17 H3 Z" fill="none" stroke="{c}" stroke-width="2.2" stroke-linejoin="round"/>'
                    '<path d="M23 11 H29 V22 H27 V26 L22 22 H13 V20" fill="none" stroke="{c}" stroke-width="2.2" stroke-linejoin="round"/>',
    # 资讯: a newspaper
    'tab_news': '<rect x="4" y="5" width="24" height="22" rx="2" fill="none" stroke="{c}" stroke-width="2.2"/>'
                '<rect x="8" y="9" width="7" height="6" fill="{c}"/>'
                '<path d="M18 10 H24 M18 14 H24 M8 19 H24 M8 23 H24" stroke="{c}" stroke-width="2"/>',
    # 我的: a person
    'tab_me': '<circle cx="16" cy="10" r="6" fill="none" stroke="{c}" stroke-width="2.4"/>'
              '<path d="M4 28 C5 20 10 18 16 18 C22 18 27 20 28 28" fill="none" stroke="{c}" stroke-width="2.4" stroke-linecap="round"/>',
}

SINGLE = {
    # the share picture of the "分享" button (white on the green bar)
    'icon_share': ('0 0 20 20', '<circle cx="15" cy="4" r="2.6" fill="#FFFFFF"/><circle cx="5" cy="10" r="2.6" fill="#FFFFFF"/>'
                   '<circle cx="15" cy="16" r="2.6" fill="#FFFFFF"/>'
                   '<path d="M15 4 L5 10 L15 16" fill="none" stroke="#FFFFFF" stroke-width="1.6"/>'),
    # the back arrow of the navigation bar
    'back_arrow': ('0 0 13 21', '<path d="M11 2 L2.5 10.5 L11 19" fill="none" stroke="#FFFFFF" stroke-width="2.6" stroke-linecap="round" stroke-linejoin="round"/>'),
    # the placeholder shown while a remote picture loads
    'placeholder': ('0 0 120 90', '<rect width="120" height="90" fill="#EDEDED"/>'
                    '<path d="M30 66 L50 42 L64 58 L74 48 L92 66 Z" fill="#CFCFCF"/><circle cx="80" cy="30" r="8" fill="#CFCFCF"/>'),
    # the application picture shared with the app ("图标定稿-01")
    'app_icon': ('0 0 120 120', '<rect width="120" height="120" rx="26" fill="#1CAE49"/>'
                 '<path d="M60 30 C50 24 36 24 26 28 V88 C36 84 50 84 60 90 C70 84 84 84 94 88 V28 C84 24 70 24 60 30 Z" fill="#FFFFFF"/>'
                 '<path d="M60 30 V90" stroke="#1CAE49" stroke-width="4"/>'
                 '<circle cx="60" cy="58" r="9" fill="#FF9933"/>'),
}


def write(name, viewbox, body):
    with open(os.path.join(OUT, name + '.svg'), 'w', encoding='utf-8') as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s" width="%s" height="%s">%s</svg>\n'
                % (viewbox, viewbox.split()[2], viewbox.split()[3], body))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, body in TABS.items():
        write(name, '0 0 32 32', body.format(c=GREY))
        write(name + '_selected', '0 0 32 32', body.format(c=GREEN))
    for name, (viewbox, body) in SINGLE.items():
        write(name, viewbox, body)


if __name__ == '__main__':
    main()

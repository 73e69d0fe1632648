#!/usr/bin/python3
"""The report benchmark's table drawn with ReportLab's canvas, as a user would script it:
A4 pages, a header row of ten bold cells, one line of ten framed cells per data row, a page
footer "Pagina n din m". Prints the processor seconds, pages and file size for the given rows."""
import sys
import time

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfgen import canvas


def value(row, column):
    kind = column % 3
    if kind == 0:
        return str(row * 10 + column)
    if kind == 1:
        return "Text %d/%d" % (row, column)
    return ("%g" % (row * 1.25 + column))


def main():
    rows = int(sys.argv[1])
    path = sys.argv[2]
    start = time.process_time()
    width, height = A4
    margin = 10 * mm
    px = 72.0 / 96.0  # the engine's page units (96 per inch) in points
    cell_w, header_h, row_h, footer_h = 71 * px, 23 * px, 20 * px, 40 * px
    per_page = int((height - 2 * margin - header_h - footer_h) // row_h)
    pages = (rows + per_page - 1) // per_page
    c = canvas.Canvas(path, pagesize=A4, pageCompression=1)
    row = 0
    for page in range(1, pages + 1):
        y = height - margin
        c.setFont("Helvetica-Bold", 10)
        for col in range(10):
            x = margin + col * cell_w
            c.drawCentredString(x + cell_w / 2, y - 12, "Coloana %d" % (col + 1))
            c.line(x, y, x, y - header_h)
            c.line(x, y - header_h, x + cell_w, y - header_h)
        y -= header_h
        c.setFont("Helvetica", 10)
        for _ in range(per_page):
            if row >= rows:
                break
            for col in range(10):
                x = margin + col * cell_w
                c.drawCentredString(x + cell_w / 2, y - 12, value(row, col))
                c.line(x, y, x, y - row_h)
                c.line(x, y - row_h, x + cell_w, y - row_h)
            y -= row_h
            row += 1
        c.drawRightString(width - margin, margin + footer_h - 20, "Pagina %d din %d" % (page, pages))
        c.showPage()
    c.save()
    print("%d %.4f" % (pages, time.process_time() - start))


if __name__ == "__main__":
    main()

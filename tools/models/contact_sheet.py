# Tiles screenshots into one sheet: contact_sheet.py OUT.png COLUMNS CROP(x,y,w,h) IN.png...
# (the ten bikes side by side, from the title screen's showroom).

import sys

from PIL import Image, ImageDraw

out, columns, crop = sys.argv[1], int(sys.argv[2]), tuple(int(v) for v in sys.argv[3].split(','))
files = sys.argv[4:]
x, y, w, h = crop
rows = (len(files) + columns - 1) // columns
sheet = Image.new('RGB', (columns * w, rows * h), (20, 20, 24))
for i, name in enumerate(files):
    tile = Image.open(name).convert('RGB').crop((x, y, x + w, y + h))
    ImageDraw.Draw(tile).text((8, 6), str(i), fill=(255, 255, 255))
    sheet.paste(tile, ((i % columns) * w, (i // columns) * h))
sheet.save(out)

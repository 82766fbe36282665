#!/usr/bin/env python3
"""How close picshow's 16-colour mode comes to true-colour pictures.

Usage: sixteen_colours_error.py BUILD_DIR [PICSHOW]

Writes two true-colour PCX pictures with ImageMagick (a 640 x 480 plasma of
greens and blues, and a 3000 x 2000 fractal plasma, of which the screen shows
the top-left 640 x 480), shows each with `picshow 1` headless and takes its
screenshot, and prints the mean colour error (the mean distance in RGB, 0 to
441) of the shown part against the picture, for picshow and for ImageMagick's
own 16-colour reduction of the same part, with and without its dithering.
Needs ImageMagick's convert and Python's PIL (python3-pil).
"""
import os
import subprocess
import sys
import tempfile

from PIL import Image


def mean_error(reference, shown):
    a = Image.open(reference).convert("RGB")
    b = Image.open(shown).convert("RGB").crop((0, 0) + a.size)
    total = 0.0
    for p, q in zip(a.getdata(), b.getdata()):
        total += ((p[0] - q[0]) ** 2 + (p[1] - q[1]) ** 2 + (p[2] - q[2]) ** 2) ** 0.5
    return total / (a.size[0] * a.size[1]), len(set(b.getdata()))


def main():
    if len(sys.argv) < 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) > 1 else 2
    picshow = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else
                              os.path.join(sys.argv[1], "disk", "picshow"))
    pictures = [("plasma", "640x480", "plasma:green-blue"), ("fractal", "3000x2000", "plasma:fractal")]
    with tempfile.TemporaryDirectory() as work:
        run = lambda *args: subprocess.run(args, cwd=work, check=True)
        with open(os.path.join(work, "input.txt"), "w") as f:
            f.write("at 1.0 shot shown.png\n")
        for name, size, source in pictures:
            run("convert", "-seed", "7", "-size", size, source, name + ".png")
            run("convert", name + ".png", "-type", "TrueColor", name + ".pcx")
            run("convert", name + ".png", "-crop", "640x480+0+0", "+repage", name + "-part.png")
            env = dict(os.environ, VPC_HEADLESS="1", VPC_LIMIT="3", VPC_SHOTS=work,
                       VPC_INPUT=os.path.join(work, "input.txt"))
            subprocess.run([picshow, "1", name + ".pcx"], cwd=work, env=env, check=True)
            run("convert", name + "-part.png", "-colors", "16", name + "-im.png")
            run("convert", name + "-part.png", "+dither", "-colors", "16", name + "-im-plain.png")
            for label, shown in (("picshow", "shown.png"), ("convert -colors 16", name + "-im.png"),
                                 ("convert +dither -colors 16", name + "-im-plain.png")):
                error, colours = mean_error(os.path.join(work, name + "-part.png"),
                                            os.path.join(work, shown))
                print(f"{name} {size}: {label:28} mean colour error {error:6.2f}, {colours} colours",
                      flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""corvalen --render, decoded with PIL: every frame of the APNG and of the GIF
is the headless renderer's picture at its poll; frames follow the recorded
time; and a minute of a Dot run at 30 frames a second stays under 1 MB.

    render_test.py CORVALEN REPLAY_CHECK REPLAY_PICTURES SOLAR_CVN WORK_DIR
"""
import os
import shutil
import subprocess
import sys
import time

from PIL import Image, ImageChops

corvalen, replay_check, replay_pictures, solar, work = sys.argv[1:6]
failures = []
passes = 0

CanvasWidth, CanvasHeight = 640, 480


def check(condition, what):
    global passes
    if condition:
        passes += 1
    else:
        failures.append(what)
        print("FAILED:", what)


def quoted(data):
    out = ['"']
    for byte in data:
        c = chr(byte)
        if c in '"\\':
            out.append("\\" + c)
        elif 32 <= byte <= 126:
            out.append(c)
        elif c in "\r\n\t":
            out.append({"\r": "\\r", "\n": "\\n", "\t": "\\t"}[c])
        else:
            out.append("\\x%02x" % byte)
    out.append('"')
    return "".join(out)


def frames_of(path):
    """(start ms, duration ms, RGB picture) of every frame, as a viewer shows it."""
    image = Image.open(path)
    frames, start = [], 0
    for index in range(getattr(image, "n_frames", 1)):
        image.seek(index)
        duration = image.info.get("duration", 0)
        frames.append((start, duration, image.convert("RGB")))
        start += duration
    return frames


def frame_at(frames, ms):
    for start, duration, picture in frames:
        if start <= ms < start + duration:
            return picture
    return None


def on_canvas(picture_path):
    """The headless picture centred on the animation's canvas."""
    picture = Image.open(picture_path).convert("RGB")
    canvas = Image.new("RGB", (CanvasWidth, CanvasHeight))
    canvas.paste(picture, ((CanvasWidth - picture.width) // 2, (CanvasHeight - picture.height) // 2))
    return canvas


def same(a, b):
    return a is not None and ImageChops.difference(a, b).getbbox() is None


def render(journal, output, *options):
    started = time.monotonic()
    result = subprocess.run([corvalen, "--render", journal, *options, output], capture_output=True, text=True)
    seconds = time.monotonic() - started
    check(result.returncode == 0, "render %s: status %d: %s" % (output, result.returncode, result.stderr))
    return seconds


shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
os.chdir(work)
# Animations are made to be shared: created as any file is, readable by all
# where the umask says so.
os.umask(0o022)

# The scripted run of every kind of screen, a frame every 7 polls at 100 a
# second: slot j of 10 ms is the picture at poll 7 (j + 1).
subprocess.run([replay_check, "record", solar, "recorded"], check=True, stdout=subprocess.DEVNULL)
subprocess.run([replay_pictures, "recorded/run.journal", "7", "pictures"], check=True)
polls = sorted(int(name[5:-4]) for name in os.listdir("pictures") if name.startswith("poll-"))
for output in ("every.png", "every.gif"):
    render("recorded/run.journal", output, "--every", "7", "--fps", "100")
    frames = frames_of(output)
    check(len(frames) > 20, "%s: only %d frames" % (output, len(frames)))
    mode = os.stat(output).st_mode & 0o777
    check(mode == 0o644, "%s: created with mode %o under umask 022" % (output, mode))
    wrong = [poll for poll in polls if not same(frame_at(frames, (poll // 7 - 1) * 10 + 5),
                                                 on_canvas("pictures/poll-%d.png" % poll))]
    check(not wrong, "%s: the frames of polls %s are not the pictures of those polls" % (output, wrong[:5]))
    last = frames[-1]
    check(same(last[2], on_canvas("pictures/last.png")), "%s: the last frame is not the screen at the end" % output)
    check(last[0] == (polls[-1] // 7) * 10, "%s: the last frame begins at %d ms" % (output, last[0]))

# A minute of the shipped solar system in Dot mode at 60 steps a second, by
# the recorded time: the menu for a second, then 50 polls a recorded second.
with open(solar, "rb") as catalogue:
    lines = ["corvalen journal 1", "0 0 catalogue \"SOLAR.CVN\" default " + quoted(catalogue.read()),
             "1 1000 key 13"]
lines += ["%d %d tick" % (1 + 50 * second, 1000 + 1000 * second) for second in range(1, 60)]
lines.append("3001 61000 key 27")
with open("dot.journal", "w") as journal:
    journal.write("\n".join(lines) + "\n")
subprocess.run([replay_pictures, "dot.journal", "1478", "dot-pictures"], check=True)
seconds = render("dot.journal", "dot.png")
frames = frames_of("dot.png")
size = os.path.getsize("dot.png")
print("dot.png: %d frames, %d bytes, %.1f s of animation, rendered in %.2f s" %
      (len(frames), size, (frames[-1][0] + frames[-1][1]) / 1000, seconds))
check(size < 1000000, "a minute of a Dot run takes %d bytes" % size)
# Screens that did not change between two frame times make one frame.
check(len(frames) > 500, "a minute of a Dot run at 30 frames a second has %d frames" % len(frames))
check(abs(frames[-1][0] - 61000) <= 34, "the end of the run is at %d ms" % frames[-1][0])
# Poll 1478 stood from 30520 ms to 30540 ms, when the frame of 30533 ms began.
check(same(frame_at(frames, 30536), on_canvas("dot-pictures/poll-1478.png")),
      "the frame at 30.536 s is not the picture at poll 1478")
gif_seconds = render("dot.journal", "dot.gif")
print("dot.gif: %d bytes, rendered in %.2f s" % (os.path.getsize("dot.gif"), gif_seconds))

print("render checks: %d passed, %d failed" % (passes, len(failures)))
sys.exit(1 if failures else 0)

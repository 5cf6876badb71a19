#!/usr/bin/env python3
"""The game as it is installed, from a build tree.

usage: check_install.py prefix   BUILD BINDIR DATADIR APP_ID
         install into a fresh prefix; the program, its pictures, the desktop entry, the
         AppStream record and the icons land where a desktop looks; the installed game
         starts offscreen from there on its own pictures, and without them says so and
         still shows its menu
       check_install.py metadata BUILD DATADIR APP_ID
         the installed desktop entry and AppStream record through desktop-file-validate
         and appstreamcli (exit 77, skipped, when either tool is missing)
       check_install.py android  SOURCE BUILD APP_ID VERSION
         the Android package's files laid out from this build's assets: a manifest that
         asks for nothing, the launcher icons, and the assets where the game reads them

Exit 0 when all is well, 1 otherwise. Standard library only.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ICON_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
LAUNCHER_SIZES = {"mdpi": 48, "hdpi": 72, "xhdpi": 96, "xxhdpi": 144, "xxxhdpi": 192}
ANDROID = "{http://schemas.android.com/apk/res/android}"
SKIP = 77

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL: " + what)
    return ok


def png_size(path):
    with open(path, "rb") as fh:
        head = fh.read(24)
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def files_under(root):
    out = set()
    for dirpath, _, names in os.walk(root):
        for n in names:
            out.add(os.path.relpath(os.path.join(dirpath, n), root))
    return out


def built_assets(build):
    return files_under(os.path.join(build, "assets")) - {".built"}


def install(build, prefix):
    r = subprocess.run(["cmake", "--install", build, "--prefix", prefix],
                       capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        print(r.stdout + r.stderr)
    return check(r.returncode == 0, "cmake --install into %s" % prefix)


def run_game(program, work, shot):
    """The installed game, offscreen, on its menu until one screenshot; its stderr."""
    env = {k: v for k, v in os.environ.items() if k != "GREYLAMP_ASSETS"}
    env.update(QT_QPA_PLATFORM="offscreen", GREYLAMP_DATA_DIR=os.path.join(work, "data"))
    r = subprocess.run([program, "--size", "960x540", "--screenshot", shot], cwd=work, env=env,
                       capture_output=True, text=True, timeout=60)
    check(r.returncode == 0, "%s exits 0 (got %d): %s" % (program, r.returncode, r.stderr.strip()))
    check(os.path.isfile(shot) and png_size(shot) == (960, 540),
          "the menu's screenshot %s is a 960x540 PNG" % shot)
    return r.stderr


def prefix_check(build, bindir, datadir, app_id):
    with tempfile.TemporaryDirectory(prefix="greylamp-install-") as work:
        prefix = os.path.join(work, "prefix")
        if not install(build, prefix):
            return
        share = os.path.join(prefix, datadir)
        program = os.path.join(prefix, bindir, "greylamp")
        check(os.access(program, os.X_OK), "the program is %s" % program)
        assets = os.path.join(share, "greylamp", "assets")
        installed = files_under(assets) if os.path.isdir(assets) else set()
        built = built_assets(build)
        check(installed == built, "the installed assets are the built ones (missing %s, extra %s)"
              % (sorted(built - installed)[:5], sorted(installed - built)[:5]))
        for f in ("applications/%s.desktop" % app_id, "metainfo/%s.metainfo.xml" % app_id,
                  "icons/hicolor/scalable/apps/%s.svg" % app_id):
            check(os.path.isfile(os.path.join(share, f)), "%s is installed" % f)
        for n in ICON_SIZES:
            icon = os.path.join(share, "icons/hicolor/%dx%d/apps/%s.png" % (n, n, app_id))
            check(os.path.isfile(icon) and png_size(icon) == (n, n), "%s is a %dx%d PNG" % (icon, n, n))

        # Its own pictures and music, found from where it was installed, never the build's.
        err = run_game(program, work, os.path.join(work, "menu.png"))
        for sign in ("no asset folder", "is missing or unreadable", "未找到背景音乐"):
            check(sign not in err, "the installed game finds its assets (it said: %s)" % err.strip())

        # Without them: one clear line naming where it looked, and still the menu.
        os.rename(assets, assets + ".away")
        err = run_game(program, work, os.path.join(work, "menu-bare.png"))
        check("no asset folder found" in err and os.path.normpath(assets) in err,
              "without its assets the game says where it looked (it said: %s)" % err.strip())


def metadata_check(build, datadir, app_id):
    tools = {"desktop-file-validate": "desktop-file-utils", "appstreamcli": "appstream"}
    missing = [t for t in tools if shutil.which(t) is None]
    with tempfile.TemporaryDirectory(prefix="greylamp-install-") as work:
        prefix = os.path.join(work, "prefix")
        if not install(build, prefix):
            return 0
        share = os.path.join(prefix, datadir)
        runs = [["desktop-file-validate", os.path.join(share, "applications", app_id + ".desktop")],
                ["appstreamcli", "validate", "--no-net", "--pedantic",
                 os.path.join(share, "metainfo", app_id + ".metainfo.xml")]]
        for cmd in runs:
            if cmd[0] in missing:
                continue
            r = subprocess.run(cmd, capture_output=True, text=True, timeout=60)
            print("$ %s\n%s" % (" ".join(cmd[:-1] + [os.path.basename(cmd[-1])]), (r.stdout + r.stderr).strip()))
            check(r.returncode == 0, "%s accepts it" % cmd[0])
    if missing and not failures:
        print("SKIPPED: %s not installed (Debian: %s; scripts/install-deps installs them)"
              % (", ".join(missing), ", ".join(tools[t] for t in missing)))
        return SKIP
    return 0


def android_check(source, build, app_id, version):
    script = os.path.join(source, "android", "make-package-dir")
    assets = os.path.join(build, "assets")
    with tempfile.TemporaryDirectory(prefix="greylamp-android-") as work:
        out = os.path.join(work, "package")
        r = subprocess.run([script, out, assets, app_id, version], capture_output=True, text=True, timeout=120)
        if not check(r.returncode == 0, "make-package-dir runs: %s" % r.stderr.strip()):
            return
        manifest_file = os.path.join(out, "AndroidManifest.xml")
        text = open(manifest_file, encoding="utf-8").read()
        check("@" not in text.replace("@mipmap/", ""), "every field of the manifest is filled in")
        for marker in ("%%INSERT_PERMISSIONS", "%%INSERT_FEATURES"):
            check(marker not in text, "the manifest leaves out %s, so no permission is added" % marker)
        m = ET.parse(manifest_file).getroot()
        check(m.findall(".//uses-permission") == [] and m.findall(".//uses-feature") == [],
              "the manifest asks for no permission or feature")
        check(m.get("package") == app_id, "the package is %s" % app_id)
        check(m.get(ANDROID + "versionName") == version, "the version name is %s" % version)
        check((m.get(ANDROID + "versionCode") or "").isdigit(), "the version code is a number")
        app = m.find("application")
        activity = app.find("activity") if app is not None else None
        check(app is not None and app.get(ANDROID + "allowBackup") == "false", "no backup leaves the device")
        check(app is not None and app.get(ANDROID + "icon") == "@mipmap/ic_launcher", "the launcher icon")
        check(app is not None and app.get(ANDROID + "label") == "灰灯夜行", "the app's name")
        check(activity is not None and activity.get(ANDROID + "screenOrientation") == "sensorLandscape",
              "the game turns with the phone but stays landscape")
        for density, n in LAUNCHER_SIZES.items():
            icon = os.path.join(out, "res", "mipmap-" + density, "ic_launcher.png")
            check(os.path.isfile(icon) and png_size(icon) == (n, n), "%s is %dx%d" % (icon, n, n))
        packed = files_under(os.path.join(out, "assets", "greylamp"))
        check(packed == built_assets(build), "the package carries exactly the built assets")

        # Names that would make a broken package are refused before anything is written.
        for bad_id, bad_version in ((app_id, "1.2"), (app_id, "1.2.x"), ("Greylamp", version),
                                    ("org.greylamp.grey-lamp", version)):
            bad_out = os.path.join(work, "bad")
            r = subprocess.run([script, bad_out, assets, bad_id, bad_version], capture_output=True, timeout=60)
            check(r.returncode != 0 and not os.path.exists(bad_out),
                  "make-package-dir refuses id %r, version %r" % (bad_id, bad_version))


def main(argv):
    mode, args = (argv[1], argv[2:]) if len(argv) > 1 else ("", [])
    status = 0
    if mode == "prefix" and len(args) == 4:
        prefix_check(*args)
    elif mode == "metadata" and len(args) == 3:
        status = metadata_check(*args)
    elif mode == "android" and len(args) == 4:
        android_check(*args)
    else:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    if status == 0:
        print("all checks held")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))

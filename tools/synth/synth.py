#!/usr/bin/env python3
"""Writes the game's generated sounds and their clip assets.

    tools/synth/synth.py                 # every sound, into the repository's assets/
    tools/synth/synth.py coin splash     # only these
    tools/synth/synth.py --assets DIR    # into another assets folder

Each sound is rendered from code with a fixed seed, so a run gives the same files every time.
It goes to <assets>/sounds/<file>.wav (16-bit mono, 22050 Hz), and its clip asset
<assets>/resources/<asset>.json gets the file and its exact length; other fields of an existing
asset are kept.
"""
import argparse
import json
import pathlib
import random
import sys

import effects
import music
import tracks
from dsp import write_wav

# Clip asset, sound file under sounds/, generator, seed.
SOUNDS = [
    ("Sounds/BarrelHit", "barrel_hit.wav", effects.barrel_hit, 101),
    ("Sounds/Coin", "coin.wav", effects.coin, 102),
    ("Sounds/Checkpoint", "checkpoint.wav", effects.checkpoint, 103),
    ("Sounds/Finish", "finish.wav", effects.finish, 104),
    ("Sounds/BonesCracking", "bones_cracking.wav", effects.bones_cracking, 105),
    ("Sounds/SkeletonHit", "skeleton_hit.wav", effects.skeleton_hit, 106),
    ("Sounds/Splash", "splash.wav", effects.splash, 107),
    ("Sounds/Click", "click.wav", effects.click, 108),
    ("Sounds/Footsteps", "footsteps.wav", effects.footsteps, 109),
    ("Sounds/RiderStart", "rider_start.wav", effects.rider_start, 110),
    ("Sounds/Squeal", "squeal.wav", effects.squeal, 111),
    ("Sounds/WoodImpact", "wood_impact.wav", effects.wood_impact, 112),
    ("Sounds/MetalImpact", "metal_impact.wav", effects.metal_impact, 113),
    ("Sounds/Scrape", "scrape.wav", effects.scrape, 114),
    ("Sounds/Creak", "creak.wav", effects.creak, 115),
    ("Sounds/Hinge", "hinge.wav", effects.hinge, 116),
    ("Sounds/MotorHum", "motor_hum.wav", effects.motor_hum, 117),
    ("Sounds/FactoryHum", "factory_hum.wav", effects.factory_hum, 118),
    ("Sounds/Alarm", "alarm.wav", effects.alarm, 119),
    ("Sounds/PadThump", "pad_thump.wav", effects.pad_thump, 120),
    ("Sounds/MagnetHum", "magnet_hum.wav", effects.magnet_hum, 121),
    ("Sounds/SawWhine", "saw_whine.wav", effects.saw_whine, 122),
    ("Sounds/WrenchThrow", "wrench_throw.wav", effects.wrench_throw, 123),
    ("Sounds/SpikeRoll", "spike_roll.wav", effects.spike_roll, 124),
    ("Sounds/HeavyThud", "heavy_thud.wav", effects.heavy_thud, 125),
    ("Sounds/WallGrind", "wall_grind.wav", effects.wall_grind, 126),
    ("Sounds/StairsDrop", "stairs_drop.wav", effects.stairs_drop, 127),
    ("Sounds/LiftUp", "lift_up.wav", effects.lift_up, 128),
    ("Sounds/LiftDown", "lift_down.wav", effects.lift_down, 129),
    ("Sounds/RobotBuzz", "robot_buzz.wav", effects.robot_buzz, 130),
    ("Sounds/BuzzerZap", "buzzer_zap.wav", effects.buzzer_zap, 131),
    ("Sounds/GlassCrash", "glass_crash.wav", effects.glass_crash, 132),
    ("Sounds/BucketClatter", "bucket_clatter.wav", effects.bucket_clatter, 133),
    ("Sounds/CrateBreak", "crate_break.wav", effects.crate_break, 134),
    ("Sounds/TowerFall", "tower_fall.wav", effects.tower_fall, 135),
    ("Sounds/Explosion", "explosion.wav", effects.explosion, 136),
    ("Sounds/BalloonPop", "balloon_pop.wav", effects.balloon_pop, 137),
    ("Sounds/BalloonLeak", "balloon_leak.wav", effects.balloon_leak, 138),
    ("Sounds/FanWhir", "fan_whir.wav", effects.fan_whir, 139),
    ("Music/Theme", "music/theme.wav", music.theme, 201),
    ("Music/Beach", "music/beach.wav", tracks.beach, 202),
    ("Music/City", "music/city.wav", tracks.city, 203),
    ("Music/Factory", "music/factory.wav", tracks.factory, 204),
]


def key_of(entry):
    return pathlib.PurePosixPath(entry[1]).stem


def update_asset(path, file, length):
    asset = {"type": "AudioClip", "fields": {}}
    if path.exists():
        asset = json.loads(path.read_text())
    others = {k: v for k, v in asset.get("fields", {}).items() if k not in ("file", "length")}
    asset["fields"] = {"file": file, "length": length, **others}
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(asset) + "\n")


def main(argv):
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("names", nargs="*", help="sounds to write (file names without .wav); all by default")
    parser.add_argument("--assets", type=pathlib.Path, default=here.parent.parent / "assets",
                        help="assets folder (default: the repository's)")
    args = parser.parse_args(argv)

    known = {key_of(entry) for entry in SOUNDS}
    unknown = [name for name in args.names if name not in known]
    if unknown:
        parser.error("unknown sounds: " + ", ".join(unknown) + " (known: " + ", ".join(sorted(known)) + ")")

    for entry in SOUNDS:
        asset, file, generate, seed = entry
        if args.names and key_of(entry) not in args.names:
            continue
        out = args.assets / "sounds" / file
        out.parent.mkdir(parents=True, exist_ok=True)
        seconds = write_wav(out, generate(random.Random(seed)))
        update_asset(args.assets / "resources" / (asset + ".json"), "sounds/" + file, round(seconds, 6))
        print(f"{asset:22} sounds/{file:22} {seconds:7.3f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

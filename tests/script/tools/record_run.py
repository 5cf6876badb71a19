#!/usr/bin/env python3
"""Plays a run through greylamp-script with a plain, careful policy and writes every press
as a scenario file, so that the run can be replayed as a test.

  record_run.py GREYLAMP_SCRIPT DIFFICULTY_LABEL OUT.jsonl [--seed N] [--starve] [--days N]
                [--talk laochen|xiaoman|ayu]

The policy works each day, eats at the canteen, rests, and ends the day; --starve skips
every meal and every rest so that hunger ends the run; --talk first visits the companion
every morning and talks while the route is open, taking the first option of each choice;
--days stops once that day has begun.
"""
import json
import subprocess
import sys


def main():
    exe, label, out = sys.argv[1:4]
    seed = sys.argv[sys.argv.index("--seed") + 1] if "--seed" in sys.argv else "1"
    starve = "--starve" in sys.argv
    p = subprocess.Popen([exe, "--seed", seed, "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         text=True, encoding="utf-8")
    lines = []

    def send(cmd):
        cmd = dict(cmd)
        cmd["dump"] = True
        text = json.dumps(cmd, ensure_ascii=False)
        p.stdin.write(text + "\n")
        p.stdin.flush()
        snap = p.stdout.readline()
        if not snap:
            raise SystemExit("greylamp-script stopped at: " + text)
        del cmd["dump"]
        lines.append(json.dumps(cmd, ensure_ascii=False))
        return json.loads(snap)

    def enabled(buttons):
        return [b for b in buttons if b["enabled"]]

    if "绝望" in label or "梦魇" in label:
        send({"meta": {"completed_difficulties": ["生存", "梦魇"]}})
    s = send({"press": "开始新游戏"})
    s = send({"press": label})
    plan_for_day = {}
    talk = sys.argv[sys.argv.index("--talk") + 1] if "--talk" in sys.argv else None
    home = {"xiaoman": ("员工宿舍", "talk"), "laochen": ("园区大门", "talk_laochen"), "ayu": ("园区食堂", "talk_ayu")}
    last_day = int(sys.argv[sys.argv.index("--days") + 1]) if "--days" in sys.argv else 99
    for _ in range(4000):
        top = s["layers"][-1] if s["layers"][-1] != "toast" else s["layers"][-2]
        if top == "ending_layer" or s["run"]["day"] > last_day:
            break
        if top == "item_notice_layer":
            s = send({"press": s["item_notice"]["item_notice_button"]["text"]})
        elif top == "story_page_layer":
            s = send({"press": s["story"]["story_page_next"]["text"], "wait": 0})
        elif top == "dialogue_layer":
            s = send({"click": "dialogue"})
        elif top == "modal_layer":
            choices = [c for c in s["modal"]["modal_choices"] if c["enabled"]]
            if not choices:
                s = send({"tick": 0.35})
                continue
            names = [c["text"] for c in choices]
            prefer = ["隐蔽订单 · 4小时 · 身份＋", "熄灯屏住呼吸", "留给角落里的纸人", "按照规则闭眼", "砸坏收音机",
                      "用布遮住镜子", "装作没有听见", "记进旧手机", "交给主管", "躲进床架夹层", "执行行动",
                      "确认休息", "放弃逃生并结束本轮", "继续"]
            pick = next((n for n in prefer if n in names), names[0])
            if s["modal"]["modal_title"] == "食堂补给窗口":
                food = [n for n in names if n.startswith("白粥")]
                pick = food[0] if food and s["run"]["stats"]["饱腹"] < 70 and s["run"]["coins"] >= 40 else names[-1]
            s = send({"press": pick})
        elif top == "game_layer":
            run = s["run"]
            day = run["day"]
            flags = run["flags"]
            step = plan_for_day.setdefault(day, 0)
            plan_for_day[day] = step + 1
            where = run["current_location"]
            if starve:
                # Work and search, never eat: hunger catches up by the third day.
                route = [("press", "纸人工坊"), ("press", "work"), ("press", "员工宿舍"), ("press", "rest"),
                         ("press", "bed"), ("press", "pipe"), ("press", "rest")]
                if step < len(route):
                    target = route[step][1]
                    ids = [b.get("id") for b in enabled(s["game"]["action_buttons"])]
                    places = [b.get("location") for b in enabled(s["game"]["map_buttons"])]
                    if target in ids or (target in places and target != where):
                        s = send({"press": target})
                    continue
                s = send({"press": "结束今天"})
                continue
            talk_plan = []
            if talk:
                place, action = home[talk]
                open_ = lambda: any(b.get("id") == action for b in enabled(s["game"]["action_buttons"]))
                talk_plan = [(lambda: where != place, place), (lambda: where == place and open_(), action)]
            plan = talk_plan + [
                (lambda: True, "纸人工坊"),
                (lambda: flags.get("worked_day") != day, "work"),
                (lambda: True, "园区食堂"),
                (lambda: True, "food_shop"),
                (lambda: (run["stats"]["阳气"] < 60 or run["stats"]["理智"] < 55) and run["coins"] >= 150, "镇上医馆"),
                (lambda: where == "镇上医馆" and run["hour"] <= 19, "heal"),
                (lambda: True, "员工宿舍"),
                (lambda: not flags.get("key") and run["hour"] <= 21, "bed"),
                (lambda: run["rest_uses_today"] == 0 and run["hour"] <= 20, "rest"),
            ]
            while step < len(plan) and not plan[step][0]():
                step += 1
            plan_for_day[day] = step + 1
            s = send({"press": plan[step][1] if step < len(plan) else "结束今天"})
        else:
            raise SystemExit("stuck on " + top)
    p.stdin.close()
    p.wait()
    with open(out, "w", encoding="utf-8") as f:
        f.write(f"# Play with: greylamp-script --seed {seed}. Recorded by tests/script/tools/record_run.py: {label}"
                + (", skipping meals" if starve else "") + (f", talking to {talk} every morning" if talk else "")
                + ".\n")
        f.write("\n".join(lines) + "\n")
        end = s["ending"]["heading"] if s.get("ending") else None
        expect = {"/run/day": s["run"]["day"], "/run/hour": s["run"]["hour"], "/run/coins": s["run"]["coins"]}
        if end:
            expect["/ending/heading"] = end
        if talk:
            # Where the route stands once the recording stops.
            for key in ("affection", "laochen_affection", "ayu_affection"):
                expect["/run/" + key] = s["run"][key]
            for key in ("letter", "old_guard_room", "son_signature", "laochen_ready", "listen_pipe", "ayu_name_paper",
                        "ayu_ready"):
                if key in s["run"]["flags"]:
                    expect["/run/flags/" + key] = s["run"]["flags"][key]
        f.write(json.dumps({"expect": expect}, ensure_ascii=False) + "\n")
    print("ended:", s["ending"]["heading"] if s.get("ending") else None, "on day", s["run"]["day"],
          "after", len(lines), "lines")


if __name__ == "__main__":
    main()

#!/usr/bin/env bash
# Regenerates the two small sample lesson videos of this folder (ffmpeg with libx264,
# fonts-wqy-microhei): five seconds each, 320 x 180 at 15 frames a second, H.264 with
# AAC sound (a tone), about 64 KB, so the lesson screen's player streams a real video
# from the sample server.
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
for n in 1 2; do
  hue=$([ "$n" = 1 ] && echo 0 || echo 120)
  ffmpeg -y -loglevel error \
    -f lavfi -i "testsrc2=size=320x180:rate=15:duration=5" \
    -f lavfi -i "sine=frequency=$((440 * n)):duration=5:sample_rate=22050" \
    -vf "hue=h=$hue,drawbox=x=0:y=130:w=320:h=50:color=black@0.5:t=fill,drawtext=fontfile=$font:text='示例课程 第${n}课':fontcolor=white:fontsize=22:x=(w-tw)/2:y=142" \
    -c:v libx264 -profile:v baseline -pix_fmt yuv420p -b:v 70k -maxrate 90k -bufsize 180k -g 30 \
    -c:a aac -b:a 24k -ac 1 -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact \
    -movflags +faststart "lesson$n.mp4"
done

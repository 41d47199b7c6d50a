#!/usr/bin/env bash
# Regenerates the small sample pictures of this folder (ImageMagick, fonts-wqy-microhei).
set -euo pipefail
cd "$(dirname "$0")"
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
pic() {  # name size colour1 colour2 label pointsize
  convert -size "$2" "gradient:$3-$4" -font "$font" -fill white -pointsize "$6" \
    -gravity center -annotate +0+0 "$5" -strip -quality 70 "$1"
}
face() {  # name colour label
  convert -size 64x64 xc:none -fill "$2" -draw "circle 32,32 32,1" -font "$font" -fill white \
    -pointsize 28 -gravity center -annotate +0+0 "$3" -strip "$1"
}
face face1.png '#1CAE49' 明
face face2.png '#FF9933' 雨
face face3.png '#3B82C4' 乐
face face4.png '#C0504D' 欣
face face5.png '#7F6BB0' 师
for i in 1 2 3 4 5 6; do
  c1=$(echo '#6FB7E9 #F2A65A #8BC34A #E57373 #9575CD #4DB6AC' | cut -d' ' -f$i)
  pic "pic$i.jpg" 320x240 "$c1" '#333333' "图说 $i" 28
  pic "pic${i}_min.jpg" 160x120 "$c1" '#333333' "图说 $i" 16
done
for i in 1 2 3 4 5; do  # the five pictures of the home tab's banner (csScrollImages)
  c1=$(echo '#1CAE49 #FF9933 #3B82C4 #E57373 #9575CD' | cut -d' ' -f$i)
  pic "banner$i.jpg" 480x213 "$c1" '#FFFFFF' "推荐 $i" 36
done
for i in 1 2 3; do
  c1=$(echo '#1CAE49 #FF9933 #3B82C4' | cut -d' ' -f$i)
  pic "news$i.jpg" 240x160 "$c1" '#222222' "资讯 $i" 24
  pic "book$i.jpg" 120x160 "$c1" '#EDEDED' "课本 $i" 20
  pic "class$i.png" 96x54 "$c1" '#FFFFFF' "点读 $i" 16
done
for i in 1 2; do
  c1=$(echo '#FF9933 #1CAE49' | cut -d' ' -f$i)
  pic "album$i.jpg" 240x180 "$c1" '#222222' "名师课堂 $i" 24
  pic "topic$i.jpg" 120x90 "$c1" '#FFFFFF' "话题 $i" 18
  pic "video$i.jpg" 160x120 "$c1" '#000000' "微课 $i" 18
done
pic ask1.jpg 320x240 '#F7D358' '#8A4B08' "题目" 32
pic ask1_min.jpg 160x120 '#F7D358' '#8A4B08' "题目" 18

#!/usr/bin/env bash
# Redraws the pictures in docs/ with qvstroke-render (built by demo.sh's
# build tree): the sample, a wrapped paragraph and a vertical block; and the
# chart of Latin Extended-A with qvstroke-font chart.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/demo.sh >/dev/null
cp build/demo/sample.png docs/sample.png
render=build/demo/tools/qvstroke-render/qvstroke-render
$render --bound --width 420 --scale 1.5 --color 1a3f8f -o docs/block-wrapped.png \
  '単線のベクトルフォントで、日本語の文章を折り返して描きます。行頭に「。」や「」」が来ないように、直前の文字を次の行へ送ります（禁則処理）。Version 1.2 の英単語 wrapping も途中で切りません。'
$render --bound --vertical --width 272 --scale 1.5 --color 1a3f8f -o docs/block-vertical.png \
  '吾輩は猫である。名前はまだ無い。どこで生れたか、とんと見当がつかぬ。令和7年12月22日、ＡＢＣと「縦書き」。'
build/demo/tools/qvstroke-font/qvstroke-font chart "Latin Extended-A" docs/latin-extended-a.png
echo "Wrote docs/sample.png, docs/block-wrapped.png, docs/block-vertical.png, docs/latin-extended-a.png"

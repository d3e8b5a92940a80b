#!/usr/bin/env python3
"""The address search page of the local network, over https.

    addresspage.py --listen ADDRESS --port PORT --cert CERT --key KEY

GET /juso/ is the page the client loads unseen: five hidden inputs and the "btn" input that
opens the search popup. GET /juso/popup is the popup: a search box over a small table of road
addresses; choosing one posts it to the opener, whose inputs take it, and closes the popup.
choose(n) chooses the n-th shown address (the first without n), for scripted use.
Standard library only (and localpage beside it).
"""
import json

from localpage import PageHandler, https_arguments, serve_https

# (zipNo, roadAddrPart1, roadAddrPart2, jibunAddr)
ADDRESSES = [
    ("04524", "서울특별시 중구 세종대로 110", "(태평로1가)", "서울특별시 중구 태평로1가 31"),
    ("06236", "서울특별시 강남구 테헤란로 152", "(역삼동)", "서울특별시 강남구 역삼동 737"),
    ("07335", "서울특별시 영등포구 여의대로 24", "(여의도동)", "서울특별시 영등포구 여의도동 20"),
    ("13487", "경기도 성남시 분당구 판교역로 235", "(삼평동)", "경기도 성남시 분당구 삼평동 681"),
    ("21999", "인천광역시 연수구 컨벤시아대로 165", "(송도동)", "인천광역시 연수구 송도동 6-1"),
    ("34126", "대전광역시 유성구 대학로 99", "(궁동)", "대전광역시 유성구 궁동 220"),
    ("41940", "대구광역시 중구 공평로 88", "(동인동1가)", "대구광역시 중구 동인동1가 2-1"),
    ("48058", "부산광역시 해운대구 센텀중앙로 79", "(우동)", "부산광역시 해운대구 우동 1505"),
    ("61945", "광주광역시 서구 내방로 111", "(치평동)", "광주광역시 서구 치평동 1200"),
    ("63122", "제주특별자치도 제주시 문연로 6", "(연동)", "제주특별자치도 제주시 연동 312-1"),
]

PAGE = """<!DOCTYPE html>
<html lang="ko">
<head><meta charset="utf-8"><title>주소검색</title></head>
<body>
<form name="form">
  <input type="hidden" name="zipNo" value="zipNo">
  <input type="hidden" name="roadAddrPart1" value="">
  <input type="hidden" name="addrDetail" value="">
  <input type="hidden" name="roadAddrPart2" value="">
  <input type="hidden" name="jibunAddr" value="">
  <input type="button" name="btn" value="주소검색" onclick="goPopup()">
</form>
<script>
function goPopup() {
    window.open("popup", "pop", "width=570,height=420");
}
window.addEventListener("message", function (event) {
    if (event.origin !== location.origin) return;
    var answer = event.data;
    for (var name in answer) {
        var list = document.getElementsByName(name);
        if (list.length) list[0].value = String(answer[name]);
    }
});
</script>
</body>
</html>
"""

POPUP = """<!DOCTYPE html>
<html lang="ko">
<head><meta charset="utf-8"><title>도로명주소 검색</title>
<style>
body { font-family: sans-serif; font-size: 13px; margin: 8px; }
li { cursor: pointer; padding: 3px; } li:hover { background: #dde8ff; }
.zip { color: #a00; margin-right: 6px; }
</style></head>
<body>
<form onsubmit="show(); return false;">
  도로명, 건물명, 지번 <input id="text" autofocus> <button>검색</button>
</form>
<p>상세주소 <input id="detail" size="30"></p>
<ol id="list"></ol>
<script>
var table = %s;
var shown = [];
function show() {
    var text = document.getElementById("text").value.trim();
    var list = document.getElementById("list");
    list.innerHTML = "";
    shown = table.filter(function (a) {
        return !text || (a[1] + " " + a[2] + " " + a[3]).indexOf(text) >= 0;
    });
    shown.forEach(function (a, i) {
        var item = document.createElement("li");
        var zip = document.createElement("span");
        zip.className = "zip";
        zip.textContent = a[0];
        item.appendChild(zip);
        item.appendChild(document.createTextNode(a[1] + " " + a[2]));
        item.onclick = function () { choose(i); };
        list.appendChild(item);
    });
}
function choose(n) {
    var a = shown[n || 0];
    if (!a) return false;
    window.opener.postMessage({zipNo: a[0], roadAddrPart1: a[1], roadAddrPart2: a[2],
                               jibunAddr: a[3],
                               addrDetail: document.getElementById("detail").value},
                              location.origin);
    setTimeout(function () { window.close(); }, 50);
    return true;
}
show();
</script>
</body>
</html>
"""


class Handler(PageHandler):
    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path in ("/juso/", "/juso/index.html"):
            self.send_page(PAGE)
        elif path == "/juso/popup":
            self.send_page(POPUP % json.dumps(ADDRESSES, ensure_ascii=False))
        else:
            self.send_error(404)


def main():
    serve_https(https_arguments().parse_args(), Handler)


if __name__ == "__main__":
    main()

-- wrk script for the load run: sorts every answer into a chart, the busy picture (the
-- 420 x 100 error image of a request that found the chart object in use) or anything else,
-- by the size in the JPEG's frame header. An argument after "--" bounds the requests each wrk
-- thread sends: the thread stops once that many are answered, and adds a line to the file named
-- by the second argument, so that the caller can end wrk once every thread is done (wrk
-- itself runs for its whole duration).
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  charts, busy, other = 0, 0, 0
  quota = tonumber(args[1] or "")
  done_file = args[2]
end

-- Width and height from the first baseline or progressive frame header; nil when none.
local function frame_size(body)
  local i = 3
  while i + 8 <= #body do
    if body:byte(i) ~= 0xFF then return nil end
    local marker = body:byte(i + 1)
    local length = body:byte(i + 2) * 256 + body:byte(i + 3)
    if marker == 0xC0 or marker == 0xC2 then
      local height = body:byte(i + 5) * 256 + body:byte(i + 6)
      local width = body:byte(i + 7) * 256 + body:byte(i + 8)
      return width, height
    end
    i = i + 2 + length
  end
  return nil
end

function response(status, headers, body)
  if quota ~= nil and charts + busy + other + 1 == quota then
    if done_file ~= nil then
      local f = io.open(done_file, "a")
      f:write("done\n")
      f:close()
    end
    wrk.thread:stop()
  end
  if status ~= 200 or body:sub(1, 2) ~= "\255\216" then
    other = other + 1
    return
  end
  local width, height = frame_size(body)
  if width == 420 and height == 100 then
    busy = busy + 1
  elseif width ~= nil then
    charts = charts + 1
  else
    other = other + 1
  end
end

function done(summary, latency, requests)
  local c, b, o = 0, 0, 0
  for _, t in ipairs(threads) do
    c = c + t:get("charts")
    b = b + t:get("busy")
    o = o + t:get("other")
  end
  io.write(string.format("answers: %d charts, %d busy pictures, %d other\n", c, b, o))
  io.write(string.format("latency: p50 %.2f ms, p99 %.2f ms\n",
                         latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end

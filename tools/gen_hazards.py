#!/usr/bin/env python3
"""Writes data/hazards.json: the trains, windows, breakable-prop pools and crusher pads of the
levels, each placed where the level's props, ramps, spawns and pickups leave room. Reads the level
files, so run it after tools/gen_content.py. Deterministic.

    python3 tools/gen_hazards.py            # from the repository root
"""
import json
import math
import os

LEVELS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "levels")


def items(d):
    out=[]
    for o in d.get('obstacles',[]):
        s=o['size']; r=max(s[0],s[2])*0.75
        out.append((o['position'][0],o['position'][2],r))
    for r in d.get('ramps',[]):
        out.append((r['position'][0],r['position'][2],max(r.get('length',12),r.get('width',6))*0.6))
    for g in d.get('groups',[]): out.append((g['position'][0],g['position'][2],5))
    out.append((d['playerPosition']['position'][0],d['playerPosition']['position'][2],8))
    for k in ('pickups','items'):
        for p in d.get(k,[]): out.append((p['position'][0],p['position'][2],1.5))
    for c in d.get('coins',[]):
        for t in (0,0.5,1):
            out.append((c['from'][0]+(c['to'][0]-c['from'][0])*t, c['from'][2]+(c['to'][2]-c['from'][2])*t,1.5))
    return out


def build():
    trains={'career_02':[((-61,0,-56),(-61,0,56))],'career_04':[((-14,0,-60),(-14,0,60))],'survival':[((-92,0,-13),(92,0,-13))]}
    windows_in=['career_01','career_03','career_05','career_07','career_09','career_11','career_13','survival']
    pools_in=['career_00','career_02','career_04','career_06','career_08','career_10','career_12','career_14','career_16','career_18','survival']
    wreck_in=['career_03','career_06','career_09','career_12','career_15','career_17','career_19','survival']
    out={}
    def clear(x,z,r,its,hx,hz,lanes):
        if abs(x)>hx-6 or abs(z)>hz-6: return False
        for ix,iz,ir in its:
            if math.hypot(x-ix,z-iz)<ir+r: return False
        for (a,b) in lanes:
            # distance to segment
            ax,az=a[0],a[2]; bx,bz=b[0],b[2]
            dx,dz=bx-ax,bz-az; t=max(0,min(1,((x-ax)*dx+(z-az)*dz)/(dx*dx+dz*dz)))
            if math.hypot(x-(ax+t*dx),z-(az+t*dz))<r+4: return False
        return True
    for stem in sorted(set(list(trains)+windows_in+pools_in+wreck_in)):
        d=json.load(open(os.path.join(LEVELS, stem + '.json'))); hx=d['arena']['size'][0]/2; hz=d['arena']['size'][1]/2
        its=items(d); lanes=trains.get(stem,[])
        h={}
        if lanes: h['trains']=[{'from':list(a),'to':list(b),'speed':11,'tyresSpeed':30,'cars':3} for a,b in lanes]
        cand=[(x,z) for z in range(int(-hz+10),int(hz-10),3) for x in range(int(-hx+10),int(hx-10),3)]
        # spread the picks: prefer spots far from what was already picked, ring around the middle
        picked=[]
        def pick(r,n,prefer=None):
            res=[]
            for _ in range(n):
                best=None;bs=-1
                for x,z in cand:
                    if not clear(x,z,r,its,hx,hz,lanes): continue
                    dmin=min([math.hypot(x-px,z-pz) for px,pz in picked+res] or [1e9])
                    score=min(dmin,40)-0.15*abs(math.hypot(x,z)-(prefer or 30))
                    if score>bs: bs=score;best=(x,z)
                if best is None: break
                res.append(best); its.append((best[0],best[1],r))
            picked.extend(res); return res
        if stem in windows_in:
            ws=pick(5,2,25)
            h['windows']=[{'position':[x,0,z],'yaw':int(round(math.degrees(math.atan2(-x,-z)))),'size':[6,3]} for x,z in ws]
        if stem in pools_in:
            pools=[]
            for k,kind in enumerate(['crate','barrel']):
                centre=pick(7,1,35)
                if not centre: continue
                cx,cz=centre[0]
                spots=[]
                for a in range(6):
                    ang=a*math.pi/3+k
                    spots.append([round(cx+3.2*math.cos(ang),2),0,round(cz+3.2*math.sin(ang),2)])
                pools.append({'kind':kind,'spots':spots,'active':4,'firstWait':0.5,'spawnChance':25})
            h['propPools']=pools
        if stem in wreck_in:
            wp=pick(6,1,45)
            trig=[]
            for x,z in wp:
                junk=[]
                for ang in range(0,360,20):
                    for dist in (10,12,14):
                        jx=round(x+dist*math.cos(math.radians(ang)),1); jz=round(z+dist*math.sin(math.radians(ang)),1)
                        if len(junk)<2 and clear(jx,jz,2.6,its,hx,hz,lanes) and all(math.hypot(jx-a,jz-b)>8 for a,_,b in junk):
                            junk.append([jx,0,jz]); its.append((jx,jz,2.6))
                trig.append({'position':[x,0,z],'size':[7,2,7],'junkCars':junk})
            h['wreckTriggers']=trig
        out[stem]=h
    return {'levels': out}


if __name__ == "__main__":
    with open(os.path.join(LEVELS, "..", "hazards.json"), "w") as f:
        f.write(json.dumps(build(), indent=1) + "\n")
